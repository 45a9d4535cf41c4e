#pragma once

// The one observable state of the application: the selected main-menu and
// sub-menu entries, the home screen's title and the display texts of the live
// readings. Views listen to `changed`, which fires synchronously, in the
// order the views connected.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel : public QObject
{
    Q_OBJECT
public:
    explicit AppModel(QObject *parent = nullptr);

    // Every assignment notifies, also of an unchanged value.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int value);
    const QString &appbarTitle() const { return m_appbarTitle; }
    void setAppbarTitle(const QString &value);
    const QString &subMenuTitle() const { return m_subMenuTitle; }
    void setSubMenuTitle(const QString &value);

    // The display texts: their writers assign them directly, which notifies
    // nobody, and redraw the views that show them. Empty: nothing known yet.
    QString liveHeartRate;
    QString heartRateLowest;
    QString heartRateAverage;
    QString heartRateHighest;
    QString topSedentary;
    QString liveSpo2;
    QString spo2Lowest;
    QString spo2Average;
    QString spo2Highest;
    QString heartRateUpdatedText;
    QString spo2UpdatedText;

    // Unset until the first reset().
    std::optional<bool> touchMode;

    // At logout: back to the initial state, then notify. The value itself is
    // not kept.
    void setIsLoggedIn(bool value);

    // Restores the initial values and sets touchMode; does not notify.
    void reset();
    static bool getDefaultTouchMode();

    // Runs the action, then notifies every listener.
    void notify(const std::function<void()> &action);

signals:
    void changed();

private:
    int m_selectedIndex = 0;
    QString m_appbarTitle;
    QString m_subMenuTitle;
};

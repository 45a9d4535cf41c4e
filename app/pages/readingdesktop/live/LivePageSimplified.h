#pragma once

// The Simplified layout of the live page: heart rate on the left and SpO2 on
// the right, separated by a thin vertical divider (465 high). Each column
// shows its heading with an icon, the current value in large type, the time
// since the update and the lowest, highest and average figures of the day.
// The pair is centred while the weather drawer is closed and sits at the
// left edge while it is open. Where the room is short (beside the open
// drawer on a laptop's screen) the columns and the gaps round the divider
// narrow, down to minimumPairWidth, before anything has to scroll.

#include <QWidget>

class AppModel;
class LivePageState;
class QHBoxLayout;
class QLabel;

class LivePageSimplified : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dividerHeight = 465;
    static constexpr int columnWidth = 330;
    static constexpr int minimumColumnWidth = 290;
    static constexpr int gutter = 40; // each side of the divider
    static constexpr int minimumGutter = 12;
    static constexpr int minimumPairWidth = 2 * minimumColumnWidth + 2 * minimumGutter + 1;

    LivePageSimplified(LivePageState &state, AppModel &model, QWidget *parent = nullptr);

    // Shows the live texts of the model and places the pair.
    void refresh();

    // The pieces, for tests.
    QWidget *pair() const { return m_pair; }
    QLabel *heartRateValue() const { return m_heartValue; }
    QLabel *spo2Value() const { return m_spo2Value; }
    bool isCentred() const { return m_centred; }

private:
    struct Column
    {
        QLabel *value = nullptr;
        QLabel *updated = nullptr;
        QLabel *lowest = nullptr;
        QLabel *highest = nullptr;
        QLabel *average = nullptr;
        QString unit; // of the three figures
    };
    QWidget *buildColumn(const QString &heading, const QString &icon, const QString &unit, const QString &figureUnit,
                         const QColor &accent, Column &column);

    LivePageState &m_state;
    AppModel &m_model;
    QHBoxLayout *m_row;
    QWidget *m_pair;
    Column m_heart;
    Column m_spo2;
    QLabel *m_heartValue = nullptr;
    QLabel *m_spo2Value = nullptr;
    bool m_centred = true;
};

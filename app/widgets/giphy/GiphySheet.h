#pragma once

// The content of the GIF and sticker picker: a search field, the switch
// between GIFs, stickers and emoji, and the result area (a progress
// indicator while a load runs, the error text when it failed, "Nothing
// found" when the service found nothing, else the grid), all in one
// vertical scroll view. Picking a cell reports its item through selected().
//
// The request last loaded is remembered for the whole run, so the picker
// reopens with the type and search text used last. A change of the window's
// size lays the grid out again without loading anew.

#include "model/giphy/GiphyCollection.h"
#include "model/giphy/GiphyRequest.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BottomSheet;
class CircularProgressIndicator;
class GiphyClient;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace giphy {

class GiphyGrid;

class GiphySheet : public QWidget
{
    Q_OBJECT
public:
    enum class State { Loading, Failed, Empty, Results };

    static QString errorPrefix()
    {
        return QStringLiteral("Unable to connect to GIPHY, please check your internet connection.\n\nDetails: ");
    }

    GiphySheet(std::shared_ptr<GiphyClient> client, GiphyRequest request, QWidget *parent = nullptr);
    ~GiphySheet() override;

    // The request most recently loaded in this run (empty before the first).
    static std::optional<GiphyRequest> lastRequest();
    // Forgets it (as a new run would).
    static void resetLastRequest();

    // The sheet that holds this content, if any: wheel turns pull it up first.
    void setBottomSheet(BottomSheet *sheet) { m_sheet = sheet; }

    const GiphyRequest &currentRequest() const { return m_current; }
    State state() const { return m_state; }
    QString errorText() const;
    QLineEdit *searchField() const { return m_search; }
    QPushButton *typeButton(GiphyType type) const;
    GiphyGrid *grid() const { return m_grid; }
    QScrollArea *scrollArea() const { return m_scroll; }
    int loadCount() const { return m_generation; }

    void reload(const GiphyRequest &request);
    void onSearchSubmitted(const QString &text);

signals:
    void selected(const giphy::GiphyObject &item);
    void stateChanged(giphy::GiphySheet::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> load(GiphyRequest request);
    void setState(State state);
    void showCollection(std::shared_ptr<GiphyCollection> collection);
    void syncControls();
    void updateVisibleArea();

    std::shared_ptr<GiphyClient> m_client;
    GiphyRequest m_current;
    QPointer<BottomSheet> m_sheet;
    QScrollArea *m_scroll;
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    QPushButton *m_gifs;
    QPushButton *m_stickers;
    QPushButton *m_emoji;
    QStackedWidget *m_result;
    CircularProgressIndicator *m_spinner;
    QLabel *m_errorLabel;
    QLabel *m_nothingFound;
    QWidget *m_gridHolder;
    GiphyGrid *m_grid = nullptr;
    std::shared_ptr<GiphyCollection> m_collection;
    State m_state = State::Loading;
    int m_generation = 0;
};

} // namespace giphy

#pragma once

// The top reading and the time since the last reading: the two jobs that keep
// the live display texts of AppModel meaningful before and between frames.
//
// Use from the home screen (everything on the UI thread):
//
//     TopReading top(liveRedingRepository, appModel,
//                    [this](const QString &message) { showAlertDialog(homeView, message, {}); });
//     connect(&top, &TopReading::textsChanged, homeView, [..] { redraw(); });
//     top.getTopReading();     // once at start, not awaited
//     top.startLabelTimer();   // getReading: the 5-second label refresh
//     top.stop();              // the home screen goes away
//
// The texts are written straight into AppModel's fields (AppModel's own
// notification is not sent); textsChanged tells the home view to redraw.
// After stop() (or the destruction of the TopReading) nothing is written:
// neither a late top-reading answer nor a timer tick whose stored time
// arrives afterwards.

#include "model/gettopreading/ResponseGetTopReading.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class LiveRedingRepository;

class TopReading : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLabelIntervalMs = 5000;
    static inline const QString justNow = QStringLiteral("Just Now");
    static inline const QString noDataFound = QStringLiteral("No data found");

    using AlertCallback = std::function<void(const QString &message)>;

    // The model outlives the TopReading. The repository is shared with the
    // other jobs of the home screen.
    TopReading(std::shared_ptr<LiveRedingRepository> repository, AppModel &model, AlertCallback onAlert = {},
               QObject *parent = nullptr);
    ~TopReading() override;

    // Fetches the top reading and seeds the display texts (see seed). A code
    // other than 1 sends the envelope's message to the alert callback unless
    // it is "No data found" or absent. A failed request or an answer that
    // does not parse ends the job silently. Never throws.
    QCoro::Task<void> getTopReading();

    // Starts the periodic label refresh (first tick after 5 seconds).
    void startLabelTimer();
    bool isLabelTimerActive() const { return m_timer.isActive(); }
    // One tick of the label refresh: reads PREF_LASTDATETIME and writes both
    // updated texts (see refreshedLabel). Never throws.
    QCoro::Task<void> refreshLabels();

    // Stops the timer; from now on nothing is written, until resume().
    void stop();
    // After stop(): writes again and runs the label timer.
    void resume();

    // The label for the elapsed time from `stored` to `now`: the first of
    // whole days, hours, minutes, seconds that is 1 or more, with its unit,
    // "s" unless exactly 1, and " ago" ("1 day ago", "23 hours ago",
    // "1 minute ago", "59 seconds ago"); under one second or in the future,
    // the fallback.
    static QString elapsedLabel(const QDateTime &stored, const QDateTime &now, const QString &fallback);
    // The same from the stored "yyyy-MM-ddTHH:mm:ss" local text; nothing when
    // the text is not such a time.
    static std::optional<QString> elapsedLabel(const QString &storedText, const QDateTime &now,
                                               const QString &fallback);

    // Writes an answer into the model when its code is 1 and it has maxData:
    // current, highest, lowest and average heart rate and SpO2 as decimal
    // integers and the sedentary text as it came (a value the answer lacks
    // leaves its text as it was), then both updated texts: "Just Now" without
    // a stored time, else the elapsed label with "Just Now" as fallback (a
    // stored time that does not parse leaves them). Gives whether it wrote.
    static bool seed(AppModel &model, const ResponseGetTopReading &answer, const std::optional<QString> &lastReading,
                     const QDateTime &now);
    // The text a label tick writes into both updated texts: empty without a
    // stored time, else the elapsed label with empty fallback; nothing when
    // the stored time does not parse (the texts stay).
    static std::optional<QString> refreshedLabel(const std::optional<QString> &lastReading, const QDateTime &now);

signals:
    // Display texts were written: the home view redraws.
    void textsChanged();

private:
    std::shared_ptr<LiveRedingRepository> m_repository;
    AppModel &m_model;
    AlertCallback m_onAlert;
    QTimer m_timer;
    bool m_stopped = false;
};

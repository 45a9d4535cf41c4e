#pragma once

// Numbers the loads of each period on its own, so that overlapping runs of
// a loader never starve a period and never let an older answer overwrite a
// newer one.
//
// The rule: an answer is dropped only when a newer request for the same
// period has been asked for since its own; a run of the loader that gets
// such an answer goes on with its next period. So every period ends up
// filled from the answer to its latest request, however slow the server is
// and however often new runs start.
//
// Periods are whatever the loader counts in (the back end's reportType 1 to
// 4, a month, a day); any int serves. One PeriodLoads per loader, owned by
// the object that the answers fill:
//
//     QCoro::Task<> SomePageState::loadStatistics()
//     {
//         AliveGuard alive(this);
//         for (int period = 1; period <= 4; ++period) {
//             const PeriodLoads::Ticket ticket = m_statisticsLoads.ask(period);
//             const auto answer = co_await fetch(period);
//             if (!alive)
//                 co_return;                  // the page is gone
//             if (!m_statisticsLoads.isLatest(ticket))
//                 continue;                   // a newer request for this period will fill it
//             fill(period, answer);
//         }
//     }
//
// Everything runs on one thread (the UI thread); nothing is locked.

#include <QHash>
#include <QtGlobal>

class PeriodLoads
{
public:
    // A numbered request for one period.
    struct Ticket
    {
        int period = 0;
        quint64 number = 0;
    };

    // Numbers a request for `period` that is about to be sent; it is now the
    // latest request for that period.
    Ticket ask(int period) { return {period, ++m_latest[period]}; }

    // Whether the answer to the ticket's request may be used: no newer
    // request for the same period has been asked for since.
    bool isLatest(const Ticket &ticket) const { return m_latest.value(ticket.period) == ticket.number; }

private:
    QHash<int, quint64> m_latest;
};

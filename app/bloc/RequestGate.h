#pragma once

// Lets one request of a kind be on its way at a time: the press of a button
// that sends data does nothing while its earlier request is still out.
//
// A handler asks the gate for a ticket before it sends and keeps the ticket
// until the answer or the failure is in. While a ticket lives, the gate is
// busy for its key and every further enter() for that key gives an empty
// ticket. The ticket is given back when it goes out of scope, so a handler
// that ends early, or by an exception, frees the gate as well. Each change of
// the busy keys calls the gate's change callback (the page redraws its button
// as busy or idle).
//
//     QCoro::Task<> NotePageState::save()
//     {
//         RequestGate::Ticket ticket = m_saveGate.enter();
//         if (!ticket)
//             co_return;  // the earlier save is still on its way
//         AliveGuard alive(this);
//         co_await m_repository.addNote(request);
//         ...
//     }
//
// A ticket outliving its gate (the page went away while the request ran) is
// harmless: it then gives back nothing and calls nothing.

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class RequestGate
{
    struct State
    {
        QSet<QString> busy;
        std::function<void()> onChange;
    };

public:
    class Ticket
    {
    public:
        Ticket() = default;
        Ticket(Ticket &&other) noexcept;
        Ticket &operator=(Ticket &&other) noexcept;
        Ticket(const Ticket &) = delete;
        Ticket &operator=(const Ticket &) = delete;
        ~Ticket();

        bool isValid() const { return m_held; }
        explicit operator bool() const { return m_held; }
        // Gives the ticket back before it goes out of scope.
        void release();

    private:
        friend class RequestGate;
        Ticket(std::weak_ptr<State> state, QString key);

        std::weak_ptr<State> m_state;
        QString m_key;
        bool m_held = false;
    };

    explicit RequestGate(std::function<void()> onChange = {});
    RequestGate(const RequestGate &) = delete;
    RequestGate &operator=(const RequestGate &) = delete;

    void setOnChange(std::function<void()> onChange);

    // A ticket for the key, or an empty one while the key is busy.
    [[nodiscard]] Ticket enter(const QString &key = {});

    bool isBusy(const QString &key = {}) const;
    bool isAnyBusy() const;

private:
    std::shared_ptr<State> m_state;
};

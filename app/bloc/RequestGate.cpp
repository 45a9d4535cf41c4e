/*
 * The busy keys and the callback live in a State that the gate owns and each Ticket only observes
 * through a weak pointer. enter() adds a key and hands out a ticket. The ticket's release(), run
 * by its destructor or by move assignment, removes the key. Each change calls onChange.
 */
#include "bloc/RequestGate.h"

#include <utility>

RequestGate::Ticket::Ticket(std::weak_ptr<State> state, QString key)
    : m_state(std::move(state))
    , m_key(std::move(key))
    , m_held(true)
{
}

RequestGate::Ticket::Ticket(Ticket &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_key(std::move(other.m_key))
    , m_held(std::exchange(other.m_held, false))
{
}

RequestGate::Ticket &RequestGate::Ticket::operator=(Ticket &&other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
        m_key = std::move(other.m_key);
        m_held = std::exchange(other.m_held, false);
    }
    return *this;
}

RequestGate::Ticket::~Ticket()
{
    release();
}

void RequestGate::Ticket::release()
{
    // The exchange makes a moved-from, empty or already released ticket stop here, so a key is
    // removed at most once.
    if (!std::exchange(m_held, false))
        return;
    const std::shared_ptr<State> state = m_state.lock();
    m_state.reset();
    // A gate that is gone, or a key already removed, means no change to announce.
    if (!state || !state->busy.remove(m_key))
        return;
    // A copy: the callback may replace itself or drop the gate's owner.
    const std::function<void()> onChange = state->onChange;
    if (onChange)
        onChange();
}

RequestGate::RequestGate(std::function<void()> onChange)
    : m_state(std::make_shared<State>())
{
    m_state->onChange = std::move(onChange);
}

void RequestGate::setOnChange(std::function<void()> onChange)
{
    m_state->onChange = std::move(onChange);
}

RequestGate::Ticket RequestGate::enter(const QString &key)
{
    // A default Ticket has m_held false, so the caller's test of it fails.
    if (m_state->busy.contains(key))
        return {};
    m_state->busy.insert(key);
    Ticket ticket(m_state, key);
    // Called after the insert, so the callback already sees isBusy true.
    const std::function<void()> onChange = m_state->onChange;
    if (onChange)
        onChange();
    return ticket;
}

bool RequestGate::isBusy(const QString &key) const
{
    return m_state->busy.contains(key);
}

bool RequestGate::isAnyBusy() const
{
    return !m_state->busy.isEmpty();
}

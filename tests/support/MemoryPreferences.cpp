#include "MemoryPreferences.h"

#include <stdexcept>

MemoryPreferences::MemoryPreferences(QMap<QString, QVariant> initial)
    : m_values(std::move(initial))
{
}

QMap<QString, QVariant> MemoryPreferences::load()
{
    const std::lock_guard lock(m_mutex);
    if (m_failLoad)
        throw std::runtime_error("The preferences store cannot be opened (test store told to fail)");
    ++m_loadCount;
    return m_values;
}

bool MemoryPreferences::setValue(const QString &key, const QVariant &value)
{
    const std::lock_guard lock(m_mutex);
    if (m_failWrites)
        return false;
    m_values.insert(key, value);
    return true;
}

bool MemoryPreferences::remove(const QString &key)
{
    const std::lock_guard lock(m_mutex);
    if (m_failWrites)
        return false;
    m_values.remove(key);
    return true;
}

bool MemoryPreferences::clear()
{
    const std::lock_guard lock(m_mutex);
    if (m_failWrites)
        return false;
    m_values.clear();
    return true;
}

void MemoryPreferences::setFailLoad(bool fail)
{
    const std::lock_guard lock(m_mutex);
    m_failLoad = fail;
}

void MemoryPreferences::setFailWrites(bool fail)
{
    const std::lock_guard lock(m_mutex);
    m_failWrites = fail;
}

QMap<QString, QVariant> MemoryPreferences::values() const
{
    const std::lock_guard lock(m_mutex);
    // A copy of its own: one that shared the store's data would be read
    // while another thread clears the store (Qt tells a shared copy by a
    // count it reads without ordering).
    QMap<QString, QVariant> copy = m_values;
    copy.detach();
    return copy;
}

int MemoryPreferences::loadCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_loadCount;
}

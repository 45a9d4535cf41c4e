#include "MemoryPreferences.h"

#include <stdexcept>

MemoryPreferences::MemoryPreferences(QMap<QString, QVariant> initial)
    : m_values(std::move(initial))
{
}

QMap<QString, QVariant> MemoryPreferences::load()
{
    if (m_failLoad)
        throw std::runtime_error("The preferences store cannot be opened (test store told to fail)");
    ++m_loadCount;
    return m_values;
}

bool MemoryPreferences::setValue(const QString &key, const QVariant &value)
{
    if (m_failWrites)
        return false;
    m_values.insert(key, value);
    return true;
}

bool MemoryPreferences::remove(const QString &key)
{
    if (m_failWrites)
        return false;
    m_values.remove(key);
    return true;
}

bool MemoryPreferences::clear()
{
    if (m_failWrites)
        return false;
    m_values.clear();
    return true;
}

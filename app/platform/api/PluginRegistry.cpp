#include "platform/api/PluginRegistry.h"

#include <QDebug>

PluginRegistry &PluginRegistry::instance()
{
    static PluginRegistry registry;
    return registry;
}

bool PluginRegistry::registerPlugin(const QString &name, std::shared_ptr<Plugin> plugin)
{
    if (m_plugins.contains(name)) {
        qWarning().noquote() << "Plugin registered twice, ignored:" << name;
        return false;
    }
    m_plugins.insert(name, std::move(plugin));
    m_order.append(name);
    return true;
}

std::shared_ptr<Plugin> PluginRegistry::plugin(const QString &name) const
{
    return m_plugins.value(name);
}

QStringList PluginRegistry::registrationOrder() const
{
    return m_order;
}

void PluginRegistry::clear()
{
    m_plugins.clear();
    m_order.clear();
}

#pragma once

// The registry of platform services ("plugins") that the host registers while
// its window wakes and that App looks up by name.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class Plugin
{
public:
    virtual ~Plugin() = default;
};

class PluginRegistry
{
public:
    static PluginRegistry &instance();

    // Registers a plugin under its own name. A second registration of the same
    // name is refused (returns false) and logged.
    bool registerPlugin(const QString &name, std::shared_ptr<Plugin> plugin);
    std::shared_ptr<Plugin> plugin(const QString &name) const;
    template <typename T>
    std::shared_ptr<T> get(const QString &name) const
    {
        return std::dynamic_pointer_cast<T>(plugin(name));
    }
    template <typename T>
    std::shared_ptr<T> get() const
    {
        return get<T>(T::pluginName());
    }
    // Names in the order of registration.
    QStringList registrationOrder() const;
    // Drops every plugin; the host calls it while the application still exists,
    // since plugins may hold widgets.
    void clear();

private:
    QMap<QString, std::shared_ptr<Plugin>> m_plugins;
    QStringList m_order;
};

#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {

QString keyPath(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             applicationName(), applicationName()))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::applicationName()
{
    return QStringLiteral("Rurodararezaro1");
}

QString SettingsStore::read(const QString &section, const QString &key) const
{
    return m_settings->value(keyPath(section, key)).toString();
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(keyPath(section, key), value);
}

void SettingsStore::deleteSection(const QString &section)
{
    m_settings->remove(section);
}

bool SettingsStore::save()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool SettingsStore::isReadable() const
{
    QFile file(fileName());
    if (!file.exists())
        return true;
    return !QFileInfo(file).isDir() && file.open(QIODevice::ReadOnly);
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

} // namespace platform

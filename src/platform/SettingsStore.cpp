/*
 * Keeps text settings in a user-scope INI file through QSettings. write() and deleteSection()
 * change QSettings at once and also record each change in m_unsaved. save() syncs to disk and
 * forgets those changes only when the sync succeeds. After a failure, the next save() builds a new
 * QSettings and replays the recorded changes in order before syncing again.
 */
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {

// Example: section "A" and key "b" give the QSettings key "A/b".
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
    m_unsaved.append({keyPath(section, key), value, false});
    apply(m_unsaved.last());
}

void SettingsStore::deleteSection(const QString &section)
{
    // Removing the bare section name removes every key under that group.
    m_unsaved.append({section, QString(), true});
    apply(m_unsaved.last());
}

void SettingsStore::apply(const Change &change)
{
    if (change.removal)
        m_settings->remove(change.path);
    else
        m_settings->setValue(change.path, change.value);
}

bool SettingsStore::save()
{
    if (m_failed) {
        // QSettings keeps an error for good, even one met while reading; a fresh instance,
        // given the unsaved changes again, tries once more.
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, applicationName(),
                                                 applicationName());
        // The replay keeps the original order, so a write made after a deleteSection() of its
        // section survives.
        for (const Change &change : std::as_const(m_unsaved))
            apply(change);
    }
    m_settings->sync();
    m_failed = m_settings->status() != QSettings::NoError;
    if (!m_failed)
        m_unsaved.clear();
    return !m_failed;
}

bool SettingsStore::isReadable() const
{
    // A store with no file yet counts as readable, while a folder in its place does not.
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

#pragma once

#include <QList>
#include <QString>
#include <memory>

class QSettings;

namespace platform {

// The per-user settings store: text values under (section, key) for the application
// "Rurodararezaro1", in Rurodararezaro1/Rurodararezaro1.ini under the user's config folder.
//
// Writes and deletions are collected in memory; save() puts them on disk in one go and says
// whether that worked. A handler calls save() once, after its batch of writes, so that what
// a screen has saved survives a crash and a failure to save is not mistaken for success.
class SettingsStore
{
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString applicationName();

    // "" when nothing is stored.
    QString read(const QString &section, const QString &key) const;
    // Creates a missing section or key; writing "" stores an empty value.
    void write(const QString &section, const QString &key, const QString &value);
    void deleteSection(const QString &section);

    // Syncs every pending change to disk; false when the file could not be written or read
    // (the pending changes are then still in memory, but not on disk, and the next save()
    // tries them again).
    bool save();

    // False when the store's file is there but cannot be read: what read() gives may then
    // differ from what is on disk. A store that does not exist yet is readable.
    bool isReadable() const;

    // Where the store lives, for messages.
    QString fileName() const;

private:
    struct Change
    {
        QString path;
        QString value;
        bool removal = false;
    };
    void apply(const Change &change);

    std::unique_ptr<QSettings> m_settings;
    // What was changed since the last save that reached the disk.
    QList<Change> m_unsaved;
    bool m_failed = false;
};

} // namespace platform

#pragma once

#include "platform/files/SettingsFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// The per-user settings store: text values under (section, key) for the application
// "Rurodararezaro1", in Rurodararezaro1/Rurodararezaro1.ini under the user's config folder
// ($XDG_CONFIG_HOME, by default ~/.config). The file's format is SettingsFile's: a value is
// kept exactly as written, and a save changes no line it was not asked to.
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
    void deleteKey(const QString &section, const QString &key);

    // Puts every change since the last successful save on disk: the file as it is on disk
    // now, with those changes made, replaces it in one step, synced. False when that could
    // not be done, or when the file is there but cannot be read (it is then not replaced):
    // the changes stay in memory and the next save() tries them again.
    //
    // Changes are only ever made to what was read from the file. While the file has never
    // been read (it was there but could not be read), read() gives "" for everything, and a
    // screen that wrote that back would empty whatever the file holds once it reads again:
    // such changes are not taken, and the next save() fails, saying why.
    //
    // A file that this store read or wrote and that is gone now (deleted or moved away, it or
    // its folder) is not made anew from the changes alone: save() fails, saying so, until the
    // file is back, and then writes the changes into it.
    bool save();

    // False while the store's file is there but has never been read: read() then gives ""
    // for every key, whatever the file holds. Once read, the store goes on from what it read,
    // also while the file cannot be read again. A store that does not exist yet is readable.
    bool isReadable() const;

    // Where the store lives.
    QString fileName() const;
    // Why the file could not be read or the last save failed, for the user, with the file's
    // name; "" when neither happened.
    QString errorString() const;

    // Deletes what a save that was cut off (a crash, a kill) left beside the file.
    void removeLeftovers() const;

private:
    struct Change
    {
        QString section;
        QString key;
        QString value;
        bool removal = false; // of the key, or of the whole section when there is no key
    };
    void change(Change change);
    static void apply(SettingsFile &file, const Change &change);
    // The file on disk and whether it is there; false when it is there but cannot be read.
    bool readDisk(QByteArray &bytes, bool &exists) const;
    // m_file from the disk and the unsaved changes, unless that was done already.
    bool ensureLoaded() const;
    // m_file from these bytes of the file and the unsaved changes.
    void loadFrom(const QByteArray &bytes) const;

    QString m_fileName;
    // What the last load read or the last save wrote, and that with the unsaved changes.
    mutable QByteArray m_onDisk;
    mutable SettingsFile m_file;
    mutable bool m_loaded = false;
    // Whether the file was there when the store last read or wrote it.
    mutable bool m_fileSeen = false;
    mutable QString m_error;
    QList<Change> m_unsaved;
    // Why changes were not taken since the last save, for the next save() to report; "" when
    // none were refused.
    QString m_refused;
};

} // namespace platform

#include "platform/files/SettingsStore.h"

#include "platform/files/FileFault.h"
#include "platform/files/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

QString vanishedFault(const QString &file)
{
    return QStringLiteral("%1: 読み込んだ後にファイルが消されたか移されたため、保存しません（保存されている注文と"
                          "メニューを失わないためです）。ファイルを元の場所に戻すと、次に保存するときにこの変更も"
                          "書き込みます。")
        .arg(file);
}

} // namespace

SettingsStore::SettingsStore()
    : m_fileName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + applicationName()
                 + u'/' + applicationName() + QStringLiteral(".ini"))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::applicationName()
{
    return QStringLiteral("Rurodararezaro1");
}

QString SettingsStore::read(const QString &section, const QString &key) const
{
    ensureLoaded();
    return m_file.value(section, key);
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    change({section, key, value, false});
}

void SettingsStore::deleteSection(const QString &section)
{
    change({section, QString(), QString(), true});
}

void SettingsStore::deleteKey(const QString &section, const QString &key)
{
    if (key.isEmpty())
        return; // no key has an empty name; a change without a key is a section's deletion
    change({section, key, QString(), true});
}

void SettingsStore::change(Change change)
{
    if (!ensureLoaded()) {
        if (m_refused.isEmpty())
            m_refused = m_error;
        return;
    }
    m_unsaved.append(std::move(change));
    apply(m_file, m_unsaved.last());
}

void SettingsStore::apply(SettingsFile &file, const Change &change)
{
    if (change.removal && change.key.isEmpty())
        file.removeSection(change.section);
    else if (change.removal)
        file.removeKey(change.section, change.key);
    else
        file.setValue(change.section, change.key, change.value);
}

bool SettingsStore::readDisk(QByteArray &bytes, bool &exists) const
{
    // Only a file that is not there is an empty store; one that cannot even be looked for
    // (a file where its folder should be, a folder that may not be entered) is unreadable.
    struct stat status = {};
    exists = ::stat(QFile::encodeName(m_fileName).constData(), &status) == 0;
    if (!exists && errno != ENOENT) {
        m_error = fileFault(m_fileName, errno);
        return false;
    }
    bytes.clear();
    if (!exists)
        return true;
    if (S_ISDIR(status.st_mode)) {
        m_error = fileFault(m_fileName, EISDIR);
        return false;
    }
    QFile file(m_fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = fileFault(m_fileName, lastFileError());
        return false;
    }
    errno = 0;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = fileFault(m_fileName, lastFileError());
        return false;
    }
    return true;
}

bool SettingsStore::ensureLoaded() const
{
    if (m_loaded)
        return true;
    QByteArray bytes;
    bool exists = false;
    if (!readDisk(bytes, exists))
        return false;
    loadFrom(bytes);
    m_fileSeen = exists;
    return true;
}

void SettingsStore::loadFrom(const QByteArray &bytes) const
{
    m_onDisk = bytes;
    m_file = SettingsFile(bytes);
    for (const Change &change : m_unsaved)
        apply(m_file, change);
    m_loaded = true;
    m_error.clear();
}

bool SettingsStore::save()
{
    // Changes that were not taken fail this save, whatever became of the others.
    const QString refused = std::exchange(m_refused, QString());
    // What another program wrote since the last load is kept; a file that cannot be read is
    // not replaced by what little this store knows of it.
    QByteArray onDisk;
    bool exists = false;
    if (!readDisk(onDisk, exists))
        return false;
    // A file that was there and is gone was deleted or moved away while the program ran:
    // what this store knows of it (open orders, menus) lives on only in the store's memory,
    // and a new file made of the changes alone would stand in for the lost one. Nothing is
    // written until the file is back; the changes wait for it.
    if (!exists && m_fileSeen) {
        m_error = vanishedFault(m_fileName);
        return false;
    }
    m_fileSeen = m_fileSeen || exists;
    if (!m_loaded || onDisk != m_onDisk)
        loadFrom(onDisk);
    const QByteArray bytes = m_file.toBytes();
    if (exists ? bytes != onDisk : !bytes.isEmpty()) {
        const QString folder = QFileInfo(m_fileName).path();
        errno = 0;
        if (!QDir().mkpath(folder)) {
            const QFileInfo inTheWay(folder);
            m_error = fileFault(m_fileName, inTheWay.exists() && !inTheWay.isDir() ? ENOTDIR : lastFileError());
            return false;
        }
        if (const int error = replaceFile(m_fileName, bytes)) {
            m_error = fileFault(m_fileName, error);
            return false;
        }
    }
    m_onDisk = bytes;
    m_fileSeen = exists || !bytes.isEmpty();
    m_unsaved.clear();
    m_error = refused;
    return refused.isEmpty();
}

bool SettingsStore::isReadable() const
{
    return ensureLoaded();
}

QString SettingsStore::fileName() const
{
    return m_fileName;
}

QString SettingsStore::errorString() const
{
    return m_error;
}

void SettingsStore::removeLeftovers() const
{
    removeReplaceLeftovers(m_fileName);
}

} // namespace platform

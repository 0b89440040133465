#include "platform/files/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kMarker = QStringLiteral(".floor-tmp.");
constexpr int kRandomLetters = 6;

// Where the bytes of the file at path live: a symbolic link is followed to the file it names,
// also when that does not exist yet. A loop of links is not followed at all.
QFileInfo realFile(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 40; ++depth) {
        if (!file.isSymLink())
            return file;
        file.setFile(file.symLinkTarget());
    }
    return QFileInfo(path);
}

QString temporaryName(const QString &fileName)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = u'.' + fileName + kMarker;
    for (int i = 0; i < kRandomLetters; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return name;
}

// The rename reaches the disk with the folder's entry; where that cannot be synced, the file
// is in place all the same.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

} // namespace

int replaceFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target = realFile(path);
    const QByteArray finalName = QFile::encodeName(target.filePath());
    struct stat existing = {};
    const bool exists = ::stat(finalName.constData(), &existing) == 0;
    // The rename needs only the folder's permission: a file that its owner made read-only
    // would be replaced all the same, read-only again. It is refused, as a write into it is,
    // and the file keeps its content and its mode.
    if (exists && ::faccessat(AT_FDCWD, finalName.constData(), W_OK, AT_EACCESS) != 0)
        return errno;

    QByteArray temporary;
    int fd = -1;
    // Until it has the old file's permissions, nobody else may read what it will hold.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QFile::encodeName(target.dir().filePath(temporaryName(target.fileName())));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;

    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return error;
    };
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(errno);
    if (const int error = writeAll(fd, bytes))
        return fail(error);
    if (::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(temporary.constData(), finalName.constData()) != 0)
        return fail(errno);
    syncFolder(target.path());
    return 0;
}

void removeReplaceLeftovers(const QString &path)
{
    const QFileInfo file = realFile(path);
    QDir folder = file.dir();
    const QRegularExpression ours(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(u'.' + file.fileName() + kMarker)
                                            + QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLetters)));
    const QStringList candidates = folder.entryList({u'*' + kMarker + u'*'}, QDir::Files | QDir::Hidden);
    for (const QString &name : candidates) {
        if (ours.match(name).hasMatch())
            folder.remove(name);
    }
}

} // namespace platform

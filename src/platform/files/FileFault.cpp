#include "platform/files/FileFault.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスする権限がありません");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EFBIG:
        return QStringLiteral("ファイルがこれ以上大きくなれません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所には書き込めません");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case ENOTDIR:
        return QStringLiteral("フォルダーのあるべき場所にファイルがあります");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

QString fileFault(const QString &file, int error)
{
    return QStringLiteral("%1: %2").arg(file, reason(error));
}

int lastFileError()
{
    return errno != 0 ? errno : EIO;
}

} // namespace platform

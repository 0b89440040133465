/*
 * Turns an errno from a failed file operation into a one-line Japanese message for the user.
 * faultOf maps each errno to a Fault, a reason paired with a step the user can take, and fileFault
 * joins these with the file name and an optional note. lastFileError supplies the errno to pass in
 * and falls back to EIO, which faultOf maps like any other value.
 */
#include "platform/files/FileFault.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Both fields are whole phrases without the final 。, which fileFault adds after each.
struct Fault
{
    QString reason;
    QString step;
};

// Related errno values share one case when the same advice fits them all. Each case returns, so
// none falls through to another. Any value not listed reaches default, so every int gets a
// message.
Fault faultOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return {QStringLiteral("アクセスする権限がありません"),
                QStringLiteral("このプログラムを使うユーザーが読み書きできるよう、ファイルとフォルダーの権限を直してください")};
    case EROFS:
        return {QStringLiteral("読み取り専用の場所には書き込めません"),
                QStringLiteral("ディスクを書き込みできるようにするか、フォルダーを書き込みできる場所へ移してください")};
    case ENOSPC:
        return {QStringLiteral("ディスクの空き容量が足りません"),
                QStringLiteral("不要なファイルを削除して、ディスクに空きを作ってください")};
    case EDQUOT:
        return {QStringLiteral("ディスクの使用量がこのユーザーの上限に達しています"),
                QStringLiteral("不要なファイルを削除するか、管理者に上限を上げてもらってください")};
    case EFBIG:
    case EOVERFLOW:
        return {QStringLiteral("ファイルがこれ以上大きくなれません"),
                QStringLiteral("古い内容を別のファイルに移して、ファイルを小さくしてください")};
    case EISDIR:
    case ENOTEMPTY:
        return {QStringLiteral("同じ名前のフォルダーがあります"),
                QStringLiteral("そのフォルダーを別の場所へ移してください")};
    case ENOENT:
        return {QStringLiteral("ファイルまたはフォルダーが見つかりません"),
                QStringLiteral("移したり消したりしたフォルダーを元の場所に戻してください")};
    case ENOTDIR:
        return {QStringLiteral("フォルダーのあるべき場所にファイルがあります"),
                QStringLiteral("そのファイルを別の場所へ移してください")};
    case ELOOP:
        return {QStringLiteral("シンボリックリンクが循環しています"),
                QStringLiteral("シンボリックリンクの指す先を直すか、リンクを削除してください")};
    case ENAMETOOLONG:
        return {QStringLiteral("ファイルの場所を示すパスが長すぎます"),
                QStringLiteral("フォルダーを、パスがもっと短い場所へ移してください")};
    case EMLINK:
        return {QStringLiteral("フォルダーの中の項目が多すぎます"),
                QStringLiteral("フォルダーの中の不要なファイルやフォルダーを削除してください")};
    case EIO:
        return {QStringLiteral("ディスクの読み書きでエラーが起きました"),
                QStringLiteral("ディスクの接続と状態を確かめてください")};
    case ENODEV:
    case ENXIO:
        return {QStringLiteral("ファイルのある装置が見つかりません"),
                QStringLiteral("ディスクの接続を確かめてください")};
    case ESTALE:
        return {QStringLiteral("ネットワーク上のファイルが見えなくなりました"),
                QStringLiteral("ネットワークとファイルサーバーの接続を確かめてください")};
    case EXDEV:
        return {QStringLiteral("ファイルを別のディスクをまたいで置き換えることはできません"),
                QStringLiteral("ファイルを、それが入っているフォルダーと同じディスクに置いてください")};
    case ETXTBSY:
    case EBUSY:
        return {QStringLiteral("ファイルがほかで使われています"),
                QStringLiteral("そのファイルを使っているプログラムを終了してください")};
    case EMFILE:
        return {QStringLiteral("このプログラムが開いているファイルが多すぎます"),
                QStringLiteral("プログラムを終了してください")};
    case ENFILE:
        return {QStringLiteral("コンピューター全体で開いているファイルが多すぎます"),
                QStringLiteral("ほかのプログラムを終了してください")};
    case ENOMEM:
        return {QStringLiteral("メモリーが足りません"), QStringLiteral("ほかのプログラムを終了してください")};
    case EEXIST:
        return {QStringLiteral("作ろうとした一時ファイルと同じ名前のファイルがあります"),
                QStringLiteral("しばらく待ってから、もう一度行ってください")};
    case EAGAIN:
    case EINTR:
        return {QStringLiteral("ファイルが一時的に使えません"),
                QStringLiteral("しばらく待ってから、もう一度行ってください")};
    case EINVAL:
    case EOPNOTSUPP:
        return {QStringLiteral("ファイルのある場所がこの操作に対応していません"),
                QStringLiteral("フォルダーをコンピューターのディスクの上に移してください")};
    default: {
        // errno values that no file operation of this program should meet; the name lets
        // whoever helps look it up.
        const char *name = ::strerrorname_np(error);
        return {QStringLiteral("ファイルを扱えませんでした（エラー %1）")
                    .arg(name ? QString::fromLatin1(name) : QString::number(error)),
                QStringLiteral("この表示を書き留めて、管理者に相談してください")};
    }
    }
}

} // namespace

QString fileFault(const QString &file, int error, const QString &note)
{
    const Fault fault = faultOf(error);
    // The multi-argument arg fills all four markers in one pass, so a "%1" inside a file name or
    // note is kept as literal text.
    return QStringLiteral("%1: %2%3。%4。").arg(file, fault.reason, note, fault.step);
}

int lastFileError()
{
    // errno 0 here means the call failed without setting it, which is why callers clear errno
    // first. EIO then gives the disk-error message rather than a meaningless "error 0".
    return errno != 0 ? errno : EIO;
}

} // namespace platform

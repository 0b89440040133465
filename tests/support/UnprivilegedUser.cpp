#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QString callFailed(const char *call)
{
    return QStringLiteral("%1 failed: %2").arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

UnprivilegedUser::UnprivilegedUser()
{
    if (::geteuid() != 0)
        return;
    const passwd *user = ::getpwnam("nobody");
    if (!user) {
        m_failure = QStringLiteral("there is no user \"nobody\" to run as");
        return;
    }
    m_folder = QDir::currentPath();
    m_gid = ::getegid();
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(size_t(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, m_groups.data()) != count) {
        m_failure = callFailed("getgroups");
        return;
    }
    // glibc changes the ids of every thread of the process, not only of the calling one.
    const gid_t group = user->pw_gid;
    if (::setgroups(1, &group) != 0) {
        m_failure = callFailed("setgroups");
        return;
    }
    if (::setegid(group) != 0) {
        m_failure = callFailed("setegid");
        restore();
        return;
    }
    // Taking a user id other than 0 also drops root's powers over files (the effective
    // capabilities); the saved id 0 allows going back.
    if (::seteuid(user->pw_uid) != 0) {
        m_failure = callFailed("seteuid");
        restore();
        return;
    }
    m_switched = true;
    // The test's temporary folder is made as that user.
    if (::access(QFile::encodeName(QDir::tempPath()).constData(), W_OK | X_OK) != 0) {
        m_failure = QStringLiteral("the user \"nobody\" cannot write in %1").arg(QDir::tempPath());
        restore();
    }
}

UnprivilegedUser::~UnprivilegedUser()
{
    if (m_switched)
        restore();
}

void UnprivilegedUser::restore()
{
    // An abort is better than tests that go on with the wrong ids and pass for the wrong
    // reason.
    if (::seteuid(0) != 0 || ::setegid(m_gid) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
        qFatal("cannot take back the ids of root: %s", std::strerror(errno));
    m_switched = false;
    QDir::setCurrent(m_folder);
}

#pragma once

#include <QString>

#include <sys/types.h>
#include <vector>

// While it lives, this process meets files as a user without privileges does: run as root
// (as CI runs the tests), it takes the user "nobody" and its group as its effective ids, so
// that file modes count again, as they do for the floor manager; root's own ids and groups
// come back when it goes, and with them the current folder of before. Anyone else is left
// as they are, since the modes count for them already.
//
// What the test makes while it lives belongs to that user: a TestEnvironment for it is made
// after it and goes before it.
class UnprivilegedUser
{
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser &) = delete;
    UnprivilegedUser &operator=(const UnprivilegedUser &) = delete;

    // Why the ids could not be changed, for QSKIP; "" when they were, or did not need to be.
    QString failure() const { return m_failure; }

private:
    void restore();

    bool m_switched = false;
    QString m_failure;
    QString m_folder;
    gid_t m_gid = 0;
    std::vector<gid_t> m_groups;
};

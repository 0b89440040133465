/*
 * Reads address lines from one descriptor and opens a window for each, answering every window on
 * the other descriptor and saying so once the count of open windows falls back to zero. Reads are
 * buffered until a newline completes a line; answers stop once the input has closed.
 */
#include "browser/WindowRequests.h"

#include "browser/BrowserProcesses.h"
#include "browser/BrowserProgram.h"
#include "browser/frmBrowser.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace browser {

WindowRequests::WindowRequests(int input, int output, QObject *parent)
    : QObject(parent)
    , m_input(input)
    , m_output(output)
    , m_notifier(input, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &WindowRequests::readInput);
}

void WindowRequests::readInput()
{
    char buffer[4096];
    const ssize_t got = ::read(m_input, buffer, sizeof buffer);
    // An interrupted or not yet ready read leaves the notifier armed to try again on its next
    // activation.
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        // A line cut off by the end is no request.
        m_notifier.setEnabled(false);
        m_closed = true;
        emit inputClosed();
        return;
    }
    m_pending.append(buffer, got);
    // One read may hold several lines or part of one; the rest stays in m_pending until its
    // newline comes.
    for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
        const QByteArray address = m_pending.left(end);
        m_pending.remove(0, end + 1);
        openWindow(address);
    }
}

void WindowRequests::openWindow(const QByteArray &address)
{
    frmBrowser *window = browser::openWindow(QString::fromUtf8(address));
    ++m_windows;
    connect(window, &QObject::destroyed, this, &WindowRequests::windowClosed);
    answer(BrowserProcesses::kShownLine);
}

void WindowRequests::windowClosed()
{
    if (--m_windows == 0)
        answer(BrowserProcesses::kNoWindowLine);
}

void WindowRequests::answer(const char *line)
{
    // Nobody reads any more once the input has closed.
    if (m_closed)
        return;
    // A short write is resumed from where it stopped; any other failure drops the rest of the
    // answer.
    for (size_t written = 0, size = std::strlen(line); written < size;) {
        const ssize_t n = ::write(m_output, line + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

} // namespace browser

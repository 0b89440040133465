#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

namespace browser {

// The browser program as the floor manager runs it: each line of its input is the address of
// one more window, which it opens maximised and answers with a line of its own once shown.
// When its last window is closed it says so, and waits: the floor manager either asks for
// another window or closes the input. The input closing, by that or because the floor manager
// has ended or been killed, ends the program with whatever windows it still has.
class WindowRequests : public QObject
{
    Q_OBJECT
public:
    // Reads from the input descriptor and answers on the output descriptor.
    WindowRequests(int input, int output, QObject *parent = nullptr);

    int windowCount() const { return m_windows; }

signals:
    void inputClosed();

private:
    void readInput();
    void openWindow(const QByteArray &address);
    void windowClosed();
    void answer(const char *line);

    int m_input;
    int m_output;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
    int m_windows = 0;
    bool m_closed = false;
};

} // namespace browser

#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRgb>
#include <QString>

struct xcb_connection_t;

// A private X server (Xvfb on a display that no one else uses), with the openbox window
// manager if asked for, and a connection to it for looking at what programs show there:
// their windows, as the window manager sees them, and the pixels on the screen.
class XSession
{
public:
    enum class WindowManager { None, Openbox };

    struct Window
    {
        quint32 id = 0;
        QString title;
        qint64 pid = 0;
        bool maximised = false;
    };

    explicit XSession(WindowManager manager = WindowManager::Openbox);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // False when the server or the window manager did not come up; error() says why.
    bool isRunning() const { return m_connection != nullptr; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

    // What a program needs to show its windows here.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // The shown top-level windows of every program, in no set order.
    QList<Window> windows() const;
    QList<Window> windowsTitled(const QString &title) const;

    // Asks the window's program to close it, as the close box of its frame does.
    void close(quint32 window) const;
    // Asks the window manager to iconify the window, as the minimise button of its frame does.
    void iconify(quint32 window) const;

    // Whether any pixel of the screen inside the area has the colour (alpha ignored).
    bool screenShows(QRgb colour, const QRect &area) const;

private:
    quint32 atom(const char *name) const;
    // Sends a 32-bit client message of this type about the window to `to`.
    void sendClientMessage(quint32 to, quint32 window, const char *type, quint32 first, quint32 second,
                           quint32 eventMask) const;
    QByteArray property(quint32 window, quint32 property, quint32 type) const;
    void collectWindows(quint32 parent, int depth, QList<Window> &found) const;
    bool startServer();
    bool startWindowManager();

    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_error;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
};

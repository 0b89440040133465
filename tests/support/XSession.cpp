/*
 * Runs a private Xvfb server on a display it picks itself, can start openbox on it, and keeps one
 * xcb connection for looking at that display. startServer must succeed first, because
 * startWindowManager uses the connection and root it sets. Openbox counts as ready only after it
 * has listed a probe window and then dropped it again. Any failed step leaves m_connection null,
 * which isRunning reports and windows() checks before querying. Queries walk the window tree from
 * the root or read the root's pixels, and each xcb reply is released by Freed.
 */
#include "support/XSession.h"

#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Limit in milliseconds for each startup wait: a process starting, the display number arriving,
// and the probe being listed and then dropped.
constexpr int kStartMilliseconds = 20000;

// Holds an xcb reply, which the caller must release with free(). A null reply, as from a failed
// request, is allowed: free(nullptr) does nothing and operator bool reports false.
template <typename Reply>
struct Freed
{
    Reply *reply;
    ~Freed() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

} // namespace

// With WindowManager::None only the server runs. On failure m_error holds the failing step's
// reason and m_connection stays or becomes null.
XSession::XSession(WindowManager manager)
{
    if (!startServer())
        return;
    if (manager == WindowManager::Openbox && !startWindowManager()) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}

XSession::~XSession()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    // Openbox is stopped before Xvfb. Each running process gets terminate(), then kill() if it has
    // not finished within 5 seconds, and the last waitForFinished() waits for it to end.
    for (QProcess *process : {&m_manager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished();
    }
}

bool XSession::startServer()
{
    // Xvfb picks a free display itself and writes its number on standard output.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard error is discarded; standard output is kept because the display number arrives
    // there.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!m_server.waitForStarted(kStartMilliseconds)) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_server.errorString());
        return false;
    }
    QByteArray number;
    // Reads in 10 ms waits and gathers the output until a newline arrives or the server exits. For
    // example, output "3\n" becomes the display ":3".
    const bool told = QTest::qWaitFor(
        [&] {
            m_server.waitForReadyRead(10);
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        kStartMilliseconds);
    // qWaitFor also returns true when the server exited without writing a newline, so the newline
    // is checked again.
    if (!told || !number.contains('\n')) {
        m_error = QStringLiteral("Xvfb did not tell its display");
        return false;
    }
    m_display = u':' + QString::fromLatin1(number.trimmed());
    int screen = 0;
    // xcb_connect returns a connection object even when it fails, with its error flag set, so the
    // flag is checked and the object is still disconnected.
    m_connection = xcb_connect(m_display.toLatin1().constData(), &screen);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_error = QStringLiteral("cannot connect to %1").arg(m_display);
        return false;
    }
    // The root window of the first screen is used for every later query and message.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    return true;
}

bool XSession::startWindowManager()
{
    // environment() points openbox at the new display and not at the caller's.
    m_manager.setProcessEnvironment(environment());
    m_manager.setProcessChannelMode(QProcess::SeparateChannels);
    m_manager.setStandardOutputFile(QProcess::nullDevice());
    m_manager.setStandardErrorFile(QProcess::nullDevice());
    m_manager.start(QStringLiteral("openbox"), {});
    if (!m_manager.waitForStarted(kStartMilliseconds)) {
        m_error = QStringLiteral("openbox did not start: %1").arg(m_manager.errorString());
        return false;
    }
    // Openbox names itself on the root as it starts, before it takes windows in: it is ready
    // once it has framed a window of ours, which then goes again.
    const xcb_window_t probe = xcb_generate_id(m_connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, m_root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(m_connection, probe);
    xcb_flush(m_connection);
    // _NET_CLIENT_LIST holds 32-bit window ids, so its byte length is divided by 4. A property
    // that is missing or empty gives no ids, and then the probe counts as not listed.
    const quint32 clients = atom("_NET_CLIENT_LIST");
    const auto listed = [&] {
        const QByteArray list = property(m_root, clients, XCB_ATOM_WINDOW);
        const auto *ids = reinterpret_cast<const quint32 *>(list.constData());
        return std::find(ids, ids + list.size() / 4, quint32(probe)) != ids + list.size() / 4;
    };
    const bool framed = QTest::qWaitFor(listed, kStartMilliseconds);
    // The probe is destroyed whether or not it was listed in time.
    xcb_destroy_window(m_connection, probe);
    xcb_flush(m_connection);
    if (!framed) {
        m_error = QStringLiteral("openbox did not take windows in");
        return false;
    }
    // The test's own windows come once openbox is done with the probe.
    if (!QTest::qWaitFor([&] { return !listed(); }, kStartMilliseconds)) {
        m_error = QStringLiteral("openbox kept a closed window in its list");
        return false;
    }
    return true;
}

// base is taken by value, so the caller's environment is left unchanged. Setting QT_QPA_PLATFORM
// and removing WAYLAND_DISPLAY keeps Qt programs on this X display.
QProcessEnvironment XSession::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), m_display);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return base;
}

quint32 XSession::atom(const char *name) const
{
    // only_if_exists is 0, so a missing atom is created. A failed request gives XCB_ATOM_NONE.
    Freed<xcb_intern_atom_reply_t> reply{
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr)};
    return reply ? quint32(reply->atom) : quint32(XCB_ATOM_NONE);
}

QByteArray XSession::property(quint32 window, quint32 name, quint32 type) const
{
    // The length is counted in 32-bit units, so at most 16 KiB is read. A property of another type
    // comes back with an empty value, and the property is not deleted.
    Freed<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 4096), nullptr)};
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.reply)),
                      xcb_get_property_value_length(reply.reply));
}

// windows() passes depth 2, so frames up to two levels deep are searched. A viewable window
// without _NET_WM_PID is taken as a frame and searched; a window that has one is reported and its
// children are not searched.
void XSession::collectWindows(quint32 parent, int depth, QList<Window> &found) const
{
    Freed<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr)};
    if (!tree)
        return;
    const xcb_window_t *children = xcb_query_tree_children(tree.reply);
    const int count = xcb_query_tree_children_length(tree.reply);
    const quint32 pidAtom = atom("_NET_WM_PID");
    for (int i = 0; i < count; ++i) {
        const xcb_window_t child = children[i];
        Freed<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, child), nullptr)};
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QByteArray pid = property(child, pidAtom, XCB_ATOM_CARDINAL);
        if (pid.size() < 4) {
            // A window manager's frame: the program's window is inside it.
            if (depth > 0)
                collectWindows(child, depth - 1, found);
            continue;
        }
        Window window;
        window.id = child;
        // The PID is the first 32-bit value of the property, in host byte order.
        window.pid = *reinterpret_cast<const quint32 *>(pid.constData());
        window.title = QString::fromUtf8(property(child, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
        const QByteArray state = property(child, atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
        const auto *states = reinterpret_cast<const quint32 *>(state.constData());
        const qsizetype stateCount = state.size() / 4;
        const quint32 vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        const quint32 horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        // Maximised only when both the vertical and the horizontal state are present; only one of
        // them counts as not maximised.
        window.maximised = std::find(states, states + stateCount, vertical) != states + stateCount
                           && std::find(states, states + stateCount, horizontal) != states + stateCount;
        found << window;
    }
}

QList<XSession::Window> XSession::windows() const
{
    QList<Window> found;
    if (m_connection)
        collectWindows(m_root, 2, found);
    return found;
}

QList<XSession::Window> XSession::windowsTitled(const QString &title) const
{
    QList<Window> titled;
    for (const Window &w : windows()) {
        if (w.title == title)
            titled << w;
    }
    return titled;
}

void XSession::sendClientMessage(quint32 to, quint32 window, const char *type, quint32 first, quint32 second,
                                 quint32 eventMask) const
{
    // Zero-initialised, so the data words after the first two stay 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(m_connection, 0, to, eventMask, reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

void XSession::close(quint32 window) const
{
    // The ICCCM delete request goes to the window itself. With an empty event mask, X delivers the
    // event to the client that created the destination window.
    sendClientMessage(window, window, "WM_PROTOCOLS", atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME,
                      XCB_EVENT_MASK_NO_EVENT);
}

void XSession::iconify(quint32 window) const
{
    // WM_CHANGE_STATE is sent to the root with the substructure masks, so it reaches the client
    // that redirects substructure there, which is the window manager.
    sendClientMessage(m_root, window, "WM_CHANGE_STATE", 3 /* IconicState */, 0,
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

bool XSession::screenShows(QRgb colour, const QRect &area) const
{
    // The ~0u plane mask asks for all planes. The area's coordinates and size are cut to the
    // 16-bit fields of the request.
    Freed<xcb_get_image_reply_t> image{
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr)};
    if (!image)
        return false;
    // 24-bit screens keep a pixel in 32 bits, blue in the lowest byte: as QRgb without alpha.
    const auto *pixels = reinterpret_cast<const quint32 *>(xcb_get_image_data(image.reply));
    const int count = xcb_get_image_data_length(image.reply) / 4;
    for (int i = 0; i < count; ++i) {
        // Only the low 24 bits are compared. For example, colour 0xffff0000 matches pixel
        // 0x00ff0000.
        if ((pixels[i] & 0xffffff) == (colour & 0xffffff))
            return true;
    }
    return false;
}

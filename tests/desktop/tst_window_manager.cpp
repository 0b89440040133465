#include "app/App.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/Form.h"
#include "platform/desktop/X11Properties.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTest>
#include <xcb/xcb.h>

using platform::Form;
using platform::X11Properties;

namespace {

enum class Screen { FloorBoard, Attendance, OrderSheet, Index, DrinkMenu, MealMenu, OtherMenu, People, DailyReport };

// Opens a screen the way the floor board's buttons and the registration index do; the
// screen's window name.
QString open(app::App &app, Screen screen)
{
    switch (screen) {
    case Screen::FloorBoard:
        return QStringLiteral("Form1");
    case Screen::Attendance:
        app.openAttendance();
        return QStringLiteral("Form6");
    case Screen::OrderSheet:
        app.openOrderSheet(3);
        return QStringLiteral("Form2");
    case Screen::Index:
        app.openRegistrationIndex();
        return QStringLiteral("Form8");
    case Screen::DrinkMenu:
        app.openMenuRegistration(1);
        return QStringLiteral("Form3");
    case Screen::MealMenu:
        app.openMenuRegistration(2);
        return QStringLiteral("Form4");
    case Screen::OtherMenu:
        app.openMenuRegistration(3);
        return QStringLiteral("Form5");
    case Screen::People:
        app.openPeopleRegistration();
        return QStringLiteral("Form7");
    case Screen::DailyReport:
        app.openDailyReport();
        return QStringLiteral("Form10");
    }
    return {};
}

Form *shownForm(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<Form *>(w);
    }
    return nullptr;
}

// The X11 side of one window, as the window manager sees it.
class Window
{
public:
    explicit Window(QWidget *widget)
        : m_x11(*X11Properties::ofApplication())
        , m_id(quint32(widget->winId()))
    {
    }

    quint32 id() const { return m_id; }
    quint32 atom(const char *name) const { return m_x11.atom(name); }
    QList<quint32> atoms(const char *property) const { return m_x11.read(m_id, atom(property), XCB_ATOM_ATOM); }
    bool hasAtom(const char *property, const char *value) const { return atoms(property).contains(atom(value)); }
    QList<quint32> cardinals(const char *property) const { return m_x11.read(m_id, atom(property), XCB_ATOM_CARDINAL); }
    QList<quint32> motifHints() const { return m_x11.read(m_id, atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS")); }

    // ICCCM's WM_STATE: 1 normal, 3 iconic.
    quint32 wmState() const
    {
        const QList<quint32> state = m_x11.read(m_id, atom("WM_STATE"), atom("WM_STATE"));
        return state.value(0);
    }

    bool viewable() const
    {
        xcb_connection_t *c = m_x11.connection();
        xcb_get_window_attributes_reply_t *reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_id), nullptr);
        const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return result;
    }

    // The whole window with the frame the window manager put around it.
    QRect frame() const
    {
        xcb_connection_t *c = m_x11.connection();
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, m_id), nullptr);
        xcb_translate_coordinates_reply_t *origin =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, m_id, m_x11.rootWindow(), 0, 0), nullptr);
        QRect client;
        if (geometry && origin)
            client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        const QList<quint32> e = cardinals("_NET_FRAME_EXTENTS"); // left, right, top, bottom
        if (e.size() != 4)
            return client;
        return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }

    // A client message to the window manager about this window.
    void ask(const char *type, const QList<quint32> &data) const
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_id;
        event.type = atom(type);
        for (int i = 0; i < data.size() && i < 5; ++i)
            event.data.data32[i] = data[i];
        xcb_send_event(m_x11.connection(), false, m_x11.rootWindow(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_x11.connection());
    }

    // Asks the window manager to minimise the window, or to put it on the full screen, as its
    // shortcut or window menu would, and waits until it has taken the request in: it takes
    // requests in turn, so the next one, to keep the window above the others, shows when the
    // first has been handled.
    bool minimise() const { return askAndWait("WM_CHANGE_STATE", {3}); }
    bool fullScreen() const { return askAndWait("_NET_WM_STATE", {1, atom("_NET_WM_STATE_FULLSCREEN"), 0, 1}); }

private:
    bool askAndWait(const char *type, const QList<quint32> &data) const
    {
        ask(type, data);
        ask("_NET_WM_STATE", {1, atom("_NET_WM_STATE_ABOVE"), 0, 1});
        return QTest::qWaitFor([this] { return hasAtom("_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); });
    }

private:
    X11Properties m_x11;
    quint32 m_id;
};

// Motif hints: the second value lists the functions, the third the decorations.
constexpr quint32 kFunctionResize = 1u << 1, kFunctionMinimise = 1u << 3, kFunctionMaximise = 1u << 4,
                  kFunctionClose = 1u << 5;
constexpr quint32 kDecorMinimise = 1u << 5, kDecorMaximise = 1u << 6;

bool centredOn(const QRect &frame, const QRect &screen)
{
    return (frame.center() - screen.center()).manhattanLength() <= 1;
}

// Remembers the window states a screen went through.
class StateWatch : public QObject
{
public:
    explicit StateWatch(QWidget *w) { w->installEventFilter(this); }
    Qt::WindowStates seen;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WindowStateChange)
            seen |= static_cast<QWidget *>(o)->windowState();
        return false;
    }
};

enum class Request { Minimise, FullScreen };

} // namespace

Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Request)

// The screens on a real desktop: an X server with the openbox window manager, started for
// this test by scripts/with-openbox.sh.
class TestWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fixedDialogFrames_data();
    void fixedDialogFrames();
    void minimisedOrEnlargedIsShownAgain_data();
    void minimisedOrEnlargedIsShownAgain();
};

void TestWindowManager::initTestCase()
{
    platform::prepareApplication();
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    const X11Properties x11 = *X11Properties::ofApplication();
    QVERIFY2(!x11.read(x11.rootWindow(), x11.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).isEmpty(),
             "no window manager is running");
}

void TestWindowManager::fixedDialogFrames_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("taskbarButton");
    QTest::addColumn<bool>("centred");

    QTest::newRow("floor board") << Screen::FloorBoard << false << false << true;
    QTest::newRow("attendance") << Screen::Attendance << false << false << true;
    QTest::newRow("order sheet") << Screen::OrderSheet << true << false << true;
    QTest::newRow("registration index") << Screen::Index << false << true << true;
    QTest::newRow("drink menu") << Screen::DrinkMenu << false << true << true;
    QTest::newRow("meal menu") << Screen::MealMenu << false << true << true;
    QTest::newRow("other menu") << Screen::OtherMenu << false << true << true;
    QTest::newRow("staff and customers") << Screen::People << false << true << true;
    // Placed where the window manager puts new windows.
    QTest::newRow("daily report") << Screen::DailyReport << false << true << false;
}

void TestWindowManager::fixedDialogFrames()
{
    QFETCH(Screen, screen);
    QFETCH(bool, closeBox);
    QFETCH(bool, taskbarButton);
    QFETCH(bool, centred);

    TestEnvironment env;
    app::App app(env.services(), [] {});
    QVERIFY(app.start());
    Form *form = shownForm(open(app, screen));
    QVERIFY(form);
    const Window window(form);
    QTRY_VERIFY(window.viewable() && window.cardinals("_NET_FRAME_EXTENTS").size() == 4);
    // The screen takes the keyboard, as it must for its boxes.
    QTRY_VERIFY(form->isActiveWindow());

    // What the program asks for.
    const QList<quint32> motif = window.motifHints();
    QCOMPARE(motif.size(), 5);
    QCOMPARE(motif[1] & (kFunctionResize | kFunctionMinimise | kFunctionMaximise), 0u);
    QCOMPARE(bool(motif[1] & kFunctionClose), closeBox);
    QCOMPARE(motif[2] & (kDecorMinimise | kDecorMaximise), 0u);
    QCOMPARE(window.hasAtom("_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"), !taskbarButton);

    // A dialog, which window managers raise and focus when it appears and which openbox's
    // Alt+Tab reaches from any other window (a toolbar it would not).
    QCOMPARE(window.atoms("_NET_WM_WINDOW_TYPE").value(0), window.atom("_NET_WM_WINDOW_TYPE_DIALOG"));

    // What the window manager offers. Openbox allows minimising any dialog: see below.
    const QList<quint32> allowed = window.atoms("_NET_WM_ALLOWED_ACTIONS");
    QVERIFY(allowed.contains(window.atom("_NET_WM_ACTION_MOVE")));
    for (const char *refused :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        QVERIFY2(!allowed.contains(window.atom(refused)), refused);

    // Centred with the frame, title bar included.
    const QRect desktop = form->screen()->availableGeometry();
    if (centred) {
        QTRY_VERIFY2(centredOn(window.frame(), desktop), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                                        .arg(window.frame().x())
                                                                        .arg(window.frame().y())
                                                                        .arg(window.frame().width())
                                                                        .arg(window.frame().height())));
        QVERIFY(window.frame().height() > form->height());
    }
}

void TestWindowManager::minimisedOrEnlargedIsShownAgain_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<Request>("request");
    QTest::addColumn<Qt::WindowState>("state");
    // Openbox may give a window back from its icon a few pixels off, or placed anew wherever it
    // finds room; it comes back whole on the screen.
    QTest::addColumn<bool>("placeKept");

    QTest::newRow("floor board minimised") << Screen::FloorBoard << Request::Minimise << Qt::WindowMinimized << false;
    QTest::newRow("order sheet minimised") << Screen::OrderSheet << Request::Minimise << Qt::WindowMinimized << false;
    QTest::newRow("order sheet on the full screen")
        << Screen::OrderSheet << Request::FullScreen << Qt::WindowFullScreen << true;
}

void TestWindowManager::minimisedOrEnlargedIsShownAgain()
{
    QFETCH(Screen, screen);
    QFETCH(Request, request);
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, placeKept);

    TestEnvironment env;
    app::App app(env.services(), [] {});
    QVERIFY(app.start());
    Form *form = shownForm(open(app, screen));
    QVERIFY(form);
    const Window window(form);
    QTRY_VERIFY(window.viewable() && window.wmState() == 1);
    QTRY_VERIFY(form->isActiveWindow());
    QTRY_VERIFY(centredOn(window.frame(), form->screen()->availableGeometry()));
    const QRect frame = window.frame();
    StateWatch watch(form);

    QVERIFY(request == Request::Minimise ? window.minimise() : window.fullScreen());
    QTRY_VERIFY(watch.seen & state); // the window manager did it
    QTRY_VERIFY(window.viewable() && window.wmState() == 1);
    QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
    QTRY_VERIFY(form->isActiveWindow());
    if (placeKept)
        QTRY_COMPARE(window.frame(), frame);
    QTRY_COMPARE(window.frame().size(), frame.size());
    QTRY_VERIFY2(form->screen()->availableGeometry().contains(window.frame()),
                 qPrintable(QStringLiteral("frame at %1,%2").arg(window.frame().x()).arg(window.frame().y())));
    QCOMPARE(app.floorBoard()->isVisible(), screen == Screen::FloorBoard);
}

QTEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"

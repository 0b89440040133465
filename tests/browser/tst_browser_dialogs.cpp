#include "BrowserWindows.h"
#include "browser/BrowserPage.h"
#include "browser/BrowserProgram.h"
#include "browser/StartPage.h"
#include "browser/WebBrowser.h"
#include "browser/frmBrowser.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Timer.h"
#include "support/WebEngineTest.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <xcb/xcb.h>

using browser::BrowserPage;
using browser::frmBrowser;

namespace {

// Pages under "served:" come from memory, as from a web server, each titled by its name.
class ServedPages : public QWebEngineUrlSchemeHandler
{
public:
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QByteArray page = job->requestUrl().path().toUtf8();
        auto *body = new QBuffer(job);
        // served:chooser is a field for a file to send, at the page's top left.
        if (page == "chooser") {
            body->setData("<html><head><title>chooser</title></head><body style='margin: 0'>"
                          "<input type='file' id='f' style='width: 300px; height: 60px'></body></html>");
            job->reply("text/html", body);
            return;
        }
        // served:keeper asks before it is left, and notes the click that allows it to ask.
        const QByteArray script = page == "keeper" ? "<script>onbeforeunload = e => { e.preventDefault(); "
                                                     "e.returnValue = ''; }; "
                                                     "onclick = () => { document.clicked = true; };</script>"
                                                   : "";
        body->setData("<html><head><title>Served " + page + "</title>" + script + "</head><body style='height: 100%'>"
                      + page + "</body></html>");
        job->reply("text/html", body);
    }
};

BrowserPage *pageOf(const frmBrowser *w)
{
    return w->webBrowser()->browserPage();
}

bool settled(const frmBrowser &w)
{
    return !w.webBrowser()->isBusy() && w.busyPoll()->interval() == 0;
}

// The window's dialog once it shows, or nullptr.
QDialog *dialogOf(const frmBrowser *w)
{
    const QList<QDialog *> open = pageOf(w)->openDialogs();
    return open.isEmpty() ? nullptr : open.last();
}

// Clicks the dialog's button with this text, as the user does.
void clickButton(QDialog *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// Types through the window system, as the keyboard does: a window that a modal dialog blocks
// gets none of it.
void typeInto(QWidget *window, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

// Asks the window manager to close the window, as the close box of its frame does.
void pressCloseBox(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const QByteArray name("_NET_CLOSE_WINDOW");
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.data()), nullptr);
    QVERIFY(atom);
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // as a pager or the frame does, on the user's behalf
    free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// A window shown on the page and settled.
frmBrowser *openOn(const QString &address)
{
    auto *w = new frmBrowser;
    w->StartingAddress = address;
    w->showForm();
    return w;
}

} // namespace

// A page's dialogs hold their own window only. On a desktop of its own (Xvfb with openbox),
// where the keyboard, the close box and which window is in front are the window manager's.
class TestBrowserDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void dialogHoldsItsWindowOnly_data();
    void dialogHoldsItsWindowOnly();
    void closeBoxEndsDialogLoop_data();
    void closeBoxEndsDialogLoop();
    void windowOpensInFrontOfDialog_data();
    void windowOpensInFrontOfDialog();
    void fileChooserHoldsItsWindowOnly_data();
    void fileChooserHoldsItsWindowOnly();
    void leavingAskedInWindowsWords_data();
    void leavingAskedInWindowsWords();
    // Last: the program ends.
    void programEndsWhileAPageWaits();

private:
    ServedPages m_served;
};

void TestBrowserDialogs::initTestCase()
{
    platform::prepareApplication();
    BrowserPage::setLocalFilesRefusedByDefault(false);
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("served", &m_served);
}

// A test that failed half-way leaves no window behind for the next.
void TestBrowserDialogs::cleanup()
{
    for (frmBrowser *window : browserWindows()) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->close();
    }
    QTRY_VERIFY(browserWindows().isEmpty());
}

void TestBrowserDialogs::dialogHoldsItsWindowOnly_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("answer");

    // An alert is not waited for: the page goes on at once, and so does every other window.
    QTest::newRow("alert") << "alert('hi'); 'went on'" << false << "OK"
                           << "" << QVariant("went on");
    // The engine waits for these answers, and the other windows' pages with it; their
    // keyboard and close box still work.
    QTest::newRow("confirm, OK") << "confirm('sure?')" << true << "OK"
                                 << "" << QVariant(true);
    QTest::newRow("confirm, cancelled") << "confirm('sure?')" << true << u"キャンセル"_qs << "" << QVariant(false);
    QTest::newRow("prompt, answered") << "prompt('name?', 'x')" << true << "OK"
                                      << "yz" << QVariant("xyz");
    QTest::newRow("prompt, cancelled") << "prompt('name?', 'x')" << true << u"キャンセル"_qs << "yz" << QVariant();
}

// Runs the step once the window's page has its next dialog up. The engine waits for the answer in a
// loop of its own, further up the stack than the test: the step runs in that loop, as the
// user's clicks and keys do. A step that fails has the dialogs ended, so that the test never
// waits for an answer that does not come.
void onDialog(frmBrowser *w, std::function<void()> step)
{
    QPointer<BrowserPage> page = pageOf(w);
    QObject::connect(
        page, &BrowserPage::dialogShown, page,
        [page, step] {
            QTimer::singleShot(0, page, [page, step] {
                step();
                if (QTest::currentTestFailed() && page)
                    page->endDialogs();
            });
        },
        Qt::SingleShotConnection);
}

// Window A's page asks; window B goes to another address and is closed meanwhile; A's answer
// reaches its page.
void TestBrowserDialogs::dialogHoldsItsWindowOnly()
{
    QFETCH(QString, script);
    QFETCH(bool, waits);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QVariant, answer);

    QPointer<frmBrowser> a = openOn("served:a");
    QPointer<frmBrowser> b = openOn("served:b");
    QTRY_VERIFY(settled(*a) && settled(*b));

    QVariant result("no answer yet");
    bool answered = false;
    onDialog(a, [&] {
        QDialog *dialog = dialogOf(a);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->parentWidget(), a.data());
        // Nothing holds the whole program, and window A takes no input of its own.
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QVERIFY(!a->addressBox()->isEnabled());
        QVERIFY(!a->webBrowser()->isEnabled());
        QVERIFY(!a->toolBar()->isEnabled());
        if (!waits)
            QTRY_VERIFY(answered);

        // B takes the keyboard and its close box.
        b->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b));
        b->addressBox()->setFocus();
        b->addressBox()->setText(QString());
        typeInto(b, "served:c");
        QCOMPARE(b->addressBox()->text(), "served:c");
        QTest::keyClick(b->windowHandle(), Qt::Key_Return);
        if (!waits)
            QTRY_COMPARE(b->windowTitle(), "Served c");
        pressCloseBox(b);
        QTRY_VERIFY(b.isNull() || !b->isVisible());
        QCOMPARE(b.isNull(), !waits);

        // A's dialog is still up; the user answers it.
        QCOMPARE(dialogOf(a), dialog);
        QCOMPARE(answered, !waits);
        if (!typed.isEmpty()) {
            auto *line = dialog->findChild<QLineEdit *>();
            QVERIFY(line);
            QCOMPARE(line->text(), "x");
            line->end(false);
            QTest::keyClicks(line, typed);
        }
        clickButton(dialog, button);
    });

    a->webBrowser()->page()->runJavaScript(script, [&](const QVariant &r) {
        result = r;
        answered = true;
    });
    QTRY_VERIFY(answered);
    QCOMPARE(result, answer);
    QTRY_VERIFY(b.isNull());
    QTRY_VERIFY(pageOf(a)->openDialogs().isEmpty());
    QVERIFY(a->addressBox()->isEnabled());
    QVERIFY(a->webBrowser()->isEnabled());
    QVERIFY(a->toolBar()->isEnabled());
    delete a;
}

void TestBrowserDialogs::closeBoxEndsDialogLoop_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("alerts") << "for (let i = 0; ; ++i) alert('again ' + i)";
    // The engine waits for each answer: the window goes once it has had the last.
    QTest::newRow("questions") << "for (let i = 0; ; ++i) confirm('again ' + i)";
}

// A page that puts up one dialog after another keeps neither its window's close box nor the
// other windows from the user.
void TestBrowserDialogs::closeBoxEndsDialogLoop()
{
    QFETCH(QString, script);

    QPointer<frmBrowser> a = openOn("served:a");
    QPointer<frmBrowser> b = openOn("served:b");
    QTRY_VERIFY(settled(*a) && settled(*b));

    bool closePressed = false;
    // The first alert is answered; the close box is pressed on the next one.
    onDialog(a, [&] {
        QVERIFY(dialogOf(a));
        QVERIFY(QTest::qWaitForWindowExposed(dialogOf(a)));
        onDialog(a, [&] {
            QVERIFY(dialogOf(a));
            QVERIFY(QTest::qWaitForWindowExposed(dialogOf(a)));
            pressCloseBox(a);
            closePressed = true;
        });
        clickButton(dialogOf(a), "OK");
    });
    a->webBrowser()->page()->runJavaScript(script);
    QTRY_VERIFY(closePressed);
    QTRY_VERIFY(a.isNull());

    // B goes on, and shows no dialog of A's.
    QVERIFY(pageOf(b)->openDialogs().isEmpty());
    b->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b));
    b->addressBox()->setFocus();
    b->addressBox()->setText(QString());
    typeInto(b, "served:c");
    QTest::keyClick(b->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(b->windowTitle(), "Served c");
    delete b;
}

void TestBrowserDialogs::windowOpensInFrontOfDialog_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("waits");
    QTest::newRow("alert") << "alert('hold')" << false;
    // The engine waits for the answer: the new window is in front at once, and loads then.
    QTest::newRow("confirm") << "confirm('hold?')" << true;
}

// "home" while a window shows a dialog: the new window comes up in front, with the keyboard,
// and loads its page.
void TestBrowserDialogs::windowOpensInFrontOfDialog()
{
    QFETCH(QString, script);
    QFETCH(bool, waits);

    QPointer<frmBrowser> a = browser::openWindow(browser::startPageAddress());
    QTRY_VERIFY(settled(*a));

    QPointer<frmBrowser> next;
    onDialog(a, [&] {
        QVERIFY(dialogOf(a));
        QVERIFY(QTest::qWaitForWindowActive(dialogOf(a)));
        next = browser::openWindow(browser::startPageAddress());
        QVERIFY(QTest::qWaitForWindowActive(next));
        QCOMPARE(QApplication::activeWindow(), next.data());
        if (!waits) {
            QTRY_COMPARE(next->windowTitle(), u"フロアマネージャー ホーム"_qs);
            QTRY_VERIFY(settled(*next));
        }
        QVERIFY(dialogOf(a));
        clickButton(dialogOf(a), "OK");
    });
    a->webBrowser()->page()->runJavaScript(script);
    QTRY_VERIFY(next);
    QTRY_VERIFY(!pageOf(a)->inDialog());
    QTRY_COMPARE(next->windowTitle(), u"フロアマネージャー ホーム"_qs);
    QTRY_VERIFY(settled(*next));
    QVERIFY(next->isVisible());
    delete next;
    delete a;
}

void TestBrowserDialogs::fileChooserHoldsItsWindowOnly_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("sent");
    QTest::newRow("file chosen") << true << "chosen.txt";
    QTest::newRow("cancelled") << false << "";
}

// A page's file field asks through a chooser on its own window; what the user chooses reaches
// the page.
void TestBrowserDialogs::fileChooserHoldsItsWindowOnly()
{
    QFETCH(bool, chosen);
    QFETCH(QString, sent);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath("chosen.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QPointer<frmBrowser> a = openOn("served:chooser");
    QPointer<frmBrowser> b = openOn("served:b");
    QTRY_VERIFY(settled(*a) && settled(*b));
    a->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(a));

    bool shown = false;
    onDialog(a, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(dialogOf(a));
        QVERIFY(chooser);
        QCOMPARE(chooser->parentWidget(), a.data());
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QVERIFY(!a->webBrowser()->isEnabled());
        QVERIFY(b->addressBox()->isEnabled());
        shown = true;
        if (chosen) {
            chooser->selectFile(file.fileName());
            QMetaObject::invokeMethod(chooser, "accept");
        } else {
            chooser->reject();
        }
    });
    QTest::mouseClick(a->webBrowser()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!pageOf(a)->inDialog());
    QVariant name;
    a->webBrowser()->page()->runJavaScript("const f = document.getElementById('f').files; f.length ? f[0].name : ''",
                                           [&](const QVariant &r) { name = r; });
    QTRY_VERIFY(name.isValid());
    QCOMPARE(name.toString(), sent);
    QVERIFY(a->webBrowser()->isEnabled());
    delete b;
    delete a;
}

void TestBrowserDialogs::leavingAskedInWindowsWords_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("stays") << u"キャンセル"_qs << "Served keeper";
    QTest::newRow("leaves") << "OK"
                            << "Served c";
}

// A page that asks before it is left (once the user has done something on it) asks in the
// window's own words, and only its window.
void TestBrowserDialogs::leavingAskedInWindowsWords()
{
    QFETCH(QString, button);
    QFETCH(QString, title);

    QPointer<frmBrowser> a = openOn("served:keeper");
    QTRY_VERIFY(settled(*a));
    QVERIFY(QTest::qWaitForWindowExposed(a));
    QWidget *content = a->webBrowser()->focusProxy();
    QVERIFY(content);
    // The engine lets a page ask before it is left only after the user did something on it,
    // and a click that reaches the window before its renderer takes input is not counted:
    // click until the page has seen one.
    bool clicked = false;
    const auto clickUntilSeen = [&] {
        if (!clicked) {
            QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(20, 20));
            a->webBrowser()->page()->runJavaScript(
                "document.clicked === true", [&clicked](const QVariant &seen) { clicked = clicked || seen.toBool(); });
        }
        return clicked;
    };
    QTRY_VERIFY_WITH_TIMEOUT(clickUntilSeen(), 30000);

    QString asked;
    onDialog(a, [&] {
        QVERIFY(dialogOf(a));
        auto *box = qobject_cast<QMessageBox *>(dialogOf(a));
        QVERIFY(box);
        asked = box->text();
        clickButton(box, button);
    });
    a->addressBox()->setText("served:c");
    QTest::keyClick(a->addressBox(), Qt::Key_Return);
    QTRY_VERIFY(!asked.isEmpty());
    QCOMPARE(asked, u"このページを離れますか? 入力した内容は失われることがあります。"_qs);
    QTRY_VERIFY(settled(*a));
    QTRY_COMPARE(a->windowTitle(), title);
    delete a;
}

// The floor manager ends (the program's input closes) while a page waits for an answer: the
// program ends with its windows, and asks nothing more.
void TestBrowserDialogs::programEndsWhileAPageWaits()
{
    QPointer<frmBrowser> a = openOn("served:a");
    QPointer<frmBrowser> b = openOn("served:b");
    QTRY_VERIFY(settled(*a) && settled(*b));

    bool asked = false;
    onDialog(a, [&] {
        asked = true;
        QCoreApplication::exit(0);
    });
    a->webBrowser()->page()->runJavaScript("for (let i = 0; ; ++i) confirm('again ' + i)");
    qApp->exec();
    QVERIFY(asked);
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QVERIFY(!BrowserPage::engineWaits());
}

int main(int argc, char *argv[])
{
    QWebEngineUrlScheme served("served");
    served.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(served);
    return runWebEngineTest<TestBrowserDialogs>(argc, argv);
}

#include "tst_browser_dialogs.moc"

#include "browser/BrowserPage.h"
#include "browser/StartPage.h"
#include "browser/WebBrowser.h"
#include "browser/frmBrowser.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Timer.h"
#include "support/TestEnvironment.h"
#include "support/WebEngineTest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

using browser::frmBrowser;

namespace {

// Pages under "hang:" are asked for and never answered: a load that never finishes.
class HangingPages : public QWebEngineUrlSchemeHandler
{
public:
    void requestStarted(QWebEngineUrlRequestJob *job) override { m_jobs << job; }
    int waiting() const
    {
        return int(std::count_if(m_jobs.begin(), m_jobs.end(), [](auto &j) { return !j.isNull(); }));
    }

private:
    QList<QPointer<QWebEngineUrlRequestJob>> m_jobs;
};

// Pages under "served:" come from memory, as from a web server: served:a links to served:b.
class ServedPages : public QWebEngineUrlSchemeHandler
{
public:
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString page = job->requestUrl().path();
        auto *body = new QBuffer(job);
        body->setData("<html><head><title>Served " + page.toUtf8() + "</title></head><body>"
                      + (page == "a" ? "<a id='toB' href='served:b'>B</a>" : "") + "</body></html>");
        job->reply("text/html", body);
    }
};

void registerSchemes()
{
    QWebEngineUrlScheme hang("hang");
    hang.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    hang.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(hang);
    QWebEngineUrlScheme served("served");
    served.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(served);
}

// The pages of one test: a.html links to b.html; the others are plain.
struct Pages
{
    Pages()
    {
        write("a.html", "Page A", "<a id='toB' href='b.html'>B</a>");
        write("b.html", "Page B");
        write("c.html", "Page C");
        write("A.html", "Upper A");
        write("page.htm", "Page htm");
        write("page.html", "Page html");
    }
    void write(const char *name, const char *title, const char *body = "")
    {
        env.writeBytes(name,
                       QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>");
    }
    QString url(const QString &name) const { return QUrl::fromLocalFile(env.dataPath(name)).toString(); }
    // "{url}a.html" is the address of a.html, "{path}a.html" its local path.
    QString expand(QString text) const
    {
        text.replace("{url}", url("_").chopped(1));
        text.replace("{path}", env.dataPath("_").chopped(1));
        return text;
    }
    QStringList expand(const QStringList &texts) const
    {
        QStringList list;
        for (const QString &t : texts)
            list << expand(t);
        return list;
    }
    QStringList urls(const QStringList &names) const
    {
        QStringList list;
        for (const QString &n : names)
            list << url(n);
        return list;
    }

    TestEnvironment env;
};

bool settled(const frmBrowser &w)
{
    return !w.webBrowser()->isBusy() && w.busyPoll()->interval() == 0;
}

void typeAndEnter(frmBrowser &w, const QString &text)
{
    w.addressBox()->setText(text);
    QTest::keyClick(w.addressBox(), Qt::Key_Return);
}

// Waits in short steps as QTRY_VERIFY does: QTest::qWaitFor would keep handling events as
// long as the engine and the 5 ms poll post them, before it looks again.
bool waitUntil(const std::function<bool()> &done)
{
    for (QDeadlineTimer deadline(10000); !done(); QTest::qWait(10)) {
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

// The text of the page on display, "" until the engine has given it.
QString pageText(const frmBrowser &w)
{
    QString text;
    bool given = false;
    w.webBrowser()->page()->toPlainText([&](const QString &t) {
        text = t;
        given = true;
    });
    waitUntil([&] { return given; });
    return text;
}

// Shows the window on its start address and waits for the load to be over.
bool startOn(frmBrowser &w, const QString &address)
{
    w.StartingAddress = address;
    w.showForm();
    return waitUntil([&] { return settled(w); });
}

// Goes to an address from the address box and waits until the page is on display.
bool visit(frmBrowser &w, const QString &url)
{
    typeAndEnter(w, url);
    return waitUntil([&] { return settled(w) && w.webBrowser()->url() == QUrl(url); });
}

} // namespace

class TestFrmBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyStartingAddress();
    void layoutFollowsTheWindow_data();
    void layoutFollowsTheWindow();
    void toolbarButtons();
    void loadPutsStartingAddressInHistory_data();
    void loadPutsStartingAddressInHistory();
    void historyKeepsEachAddressOnceNewestFirst_data();
    void historyKeepsEachAddressOnceNewestFirst();
    void keysInAddressBox_data();
    void keysInAddressBox();
    void choosingHistoryEntryNavigates_data();
    void choosingHistoryEntryNavigates();
    void navigationNoticeStartsNoNavigation();
    void stopShowsTitleAtOnce();
    void captionFollowsPageTitle_data();
    void captionFollowsPageTitle();
    void toolbarNavigation_data();
    void toolbarNavigation();
    void linkInPageShowsNoBusyCaption();
    void localPageReachesNoOtherLocalFile();
    void localAddressesOfTheAdministrator_data();
    void localAddressesOfTheAdministrator();
    void localFilesRefusedToRootOnly();
    void badAddressKeepsWindowWorking_data();
    void badAddressKeepsWindowWorking();
    void accessKeyFocusesAddressBox();
    void programEndClosesWindows();

private:
    HangingPages m_hanging;
    ServedPages m_served;
};

void TestFrmBrowser::initTestCase()
{
    platform::prepareApplication();
    // The window as a user's, who may open local files; as the administrator's where a test
    // says so.
    browser::BrowserPage::setLocalFilesRefusedByDefault(false);
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("hang", &m_hanging);
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("served", &m_served);
}

void TestFrmBrowser::emptyStartingAddress()
{
    frmBrowser w;
    w.showForm();
    QVERIFY(w.isVisible());
    QCOMPARE(w.history(), QStringList());
    QCOMPARE(w.addressBox()->text(), "");
    QCOMPARE(w.busyPoll()->interval(), 0);
    QVERIFY(!w.webBrowser()->isBusy());
    QCOMPARE(w.windowTitle(), "");
    QCOMPARE(w.webBrowser()->size(), QSize(429, 247));
}

void TestFrmBrowser::layoutFollowsTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QSize>("browser");

    // Sizes in pixels: 50 twips (3 px) on either side of the box and the page, 100 twips below.
    QTest::newRow("as designed") << QSize(436, 335) << 429 << QSize(429, 247);
    QTest::newRow("large") << QSize(1000, 700) << 993 << QSize(993, 612);
    QTest::newRow("barely the margins") << QSize(7, 88) << 0 << QSize(0, 0);
    // Below the margins the sizes of the moment before are kept.
    QTest::newRow("narrower than the margins") << QSize(6, 335) << 429 << QSize(429, 247);
    QTest::newRow("lower than the address panel") << QSize(436, 50) << 429 << QSize(429, 247);
}

void TestFrmBrowser::layoutFollowsTheWindow()
{
    QFETCH(QSize, window);
    QFETCH(int, boxWidth);
    QFETCH(QSize, browser);

    frmBrowser w;
    w.showForm();
    QTRY_COMPARE(w.size(), QSize(436, 335));
    w.resize(window);
    QTRY_COMPARE(w.size(), window);
    QCOMPARE(w.addressBox()->width(), boxWidth);
    QCOMPARE(w.webBrowser()->size(), browser);
    QCOMPARE(w.webBrowser()->pos(), QPoint(3, 81));
    QCOMPARE(w.addressBox()->pos(), QPoint(3, 22));
    QCOMPARE(w.toolBar()->geometry(), QRect(0, 0, window.width(), 36));
    QCOMPARE(w.addressPanel()->geometry(), QRect(0, 36, window.width(), 45));
}

void TestFrmBrowser::toolbarButtons()
{
    // Where two images first differ, "" if nowhere. A pixmap keeps its colours premultiplied
    // by alpha, and how a conversion rounds half a step depends on the CPU and the Qt build: both
    // sides are compared premultiplied, each colour within one step. (Converting back to straight
    // alpha would magnify that step where alpha is low.)
    const auto firstDifference = [](QImage shown, QImage shipped) -> QString {
        if (shown.size() != shipped.size())
            return QStringLiteral("size %1x%2").arg(shown.width()).arg(shown.height());
        shown.convertTo(QImage::Format_ARGB32_Premultiplied);
        shipped.convertTo(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < shown.height(); ++y) {
            const auto *s = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
            const auto *p = reinterpret_cast<const QRgb *>(shipped.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                const auto near = [&](int (*channel)(QRgb)) { return qAbs(channel(s[x]) - channel(p[x])) <= 1; };
                if (qAlpha(s[x]) != qAlpha(p[x]) || !near(qRed) || !near(qGreen) || !near(qBlue))
                    return QStringLiteral("pixel (%1,%2): %3 against %4")
                        .arg(x)
                        .arg(y)
                        .arg(s[x], 8, 16, QLatin1Char('0'))
                        .arg(p[x], 8, 16, QLatin1Char('0'));
            }
        }
        return QString();
    };

    frmBrowser w;
    const QList<QAction *> actions = w.toolBar()->actions();
    const QStringList images = {"back", "forward", "stop", "refresh", "home", "search"};
    QStringList keys, tips;
    for (QAction *a : actions) {
        keys << a->objectName();
        tips << a->toolTip();
        // The program's own image, whatever the desktop's icon theme has.
        const QImage shipped(frmBrowser::toolbarImage(images.value(int(keys.size()) - 1)));
        QCOMPARE(shipped.size(), QSize(24, 24));
        const QString difference = firstDifference(a->icon().pixmap(QSize(24, 24), 1.0).toImage(), shipped);
        QVERIFY2(difference.isEmpty(), qPrintable(a->objectName() + QStringLiteral(": ") + difference));
        QCOMPARE(a->text(), "");
        QCOMPARE(w.toolButton(a->objectName()), a);
    }
    QCOMPARE(keys, QStringList({"Back", "Forward", "Stop", "Refresh", "Home", "Search"}));
    QCOMPARE(tips, QStringList({u"戻る"_qs, u"進む"_qs, u"中止"_qs, u"再表示"_qs, u"ﾎｰﾑ"_qs, u"検索"_qs}));
    QCOMPARE(w.toolBar()->iconSize(), QSize(24, 24));
}

void TestFrmBrowser::loadPutsStartingAddressInHistory_data()
{
    QTest::addColumn<QString>("startingAddress");
    QTest::addColumn<QStringList>("history");

    QTest::newRow("reported as given") << "{url}a.html" << QStringList{"{url}a.html"};
    // The engine reports the page under its own form of the address: both stay.
    QTest::newRow("upper-case scheme") << "FILE://{path}a.html" << QStringList{"{url}a.html", "FILE://{path}a.html"};
    QTest::newRow("dots in the path") << "{url}c.html/../a.html" << QStringList{"{url}a.html", "{url}c.html/../a.html"};
}

void TestFrmBrowser::loadPutsStartingAddressInHistory()
{
    QFETCH(QString, startingAddress);
    QFETCH(QStringList, history);

    Pages pages;
    frmBrowser w;
    w.StartingAddress = pages.expand(startingAddress);
    w.showForm();

    // At once: the address is in the box and the list, the poll runs, the load is under way.
    QCOMPARE(w.addressBox()->text(), w.StartingAddress);
    QCOMPARE(w.history(), QStringList{w.StartingAddress});
    QCOMPARE(w.busyPoll()->interval(), frmBrowser::kBusyPollMilliseconds);
    w.timTimer_Timer();
    QCOMPARE(w.windowTitle(), frmBrowser::busyCaption());

    QTRY_VERIFY(settled(w));
    QCOMPARE(w.windowTitle(), "Page A");
    QCOMPARE(w.history(), pages.expand(history));
    QCOMPARE(w.addressBox()->text(), pages.url("a.html"));
}

void TestFrmBrowser::historyKeepsEachAddressOnceNewestFirst_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("history");

    QTest::newRow("back to the first") << QStringList{"{url}a.html", "{url}b.html", "{url}a.html"}
                                       << QStringList{"a.html", "b.html"};
    QTest::newRow("three pages") << QStringList{"{url}a.html", "{url}b.html", "{url}c.html"}
                                 << QStringList{"c.html", "b.html", "a.html"};
    QTest::newRow("same page twice") << QStringList{"{url}a.html", "{url}a.html"} << QStringList{"a.html"};
    QTest::newRow("differ in case") << QStringList{"{url}a.html", "{url}A.html"} << QStringList{"A.html", "a.html"};
    QTest::newRow("differ by a last character")
        << QStringList{"{url}page.htm", "{url}page.html"} << QStringList{"page.html", "page.htm"};
    // What enters is the address the engine reports, not the text typed.
    QTest::newRow("typed as a local path") << QStringList{"{path}a.html", "{url}a.html"} << QStringList{"a.html"};
}

void TestFrmBrowser::historyKeepsEachAddressOnceNewestFirst()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, history);

    Pages pages;
    frmBrowser w;
    w.showForm();
    for (const QString &text : typed) {
        QSignalSpy loads(w.webBrowser(), &QWebEngineView::loadFinished);
        typeAndEnter(w, pages.expand(text));
        QTRY_COMPARE(loads.count(), 1);
        QTRY_VERIFY(settled(w));
    }
    QCOMPARE(w.history(), pages.urls(history));
    QCOMPARE(w.addressBox()->text(), pages.url(history.first()));
}

enum class Action { Return, KeypadEnter, Letter, FocusLeaves, ReturnThenTyping };
Q_DECLARE_METATYPE(Action)

void TestFrmBrowser::keysInAddressBox_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("loads");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("box");

    // The history is b.html, a.html with b.html on display.
    QTest::newRow("Enter, text unchanged") << Action::Return << "{url}b.html" << 1 << "b.html"
                                           << "{url}b.html";
    QTest::newRow("Enter on another entry") << Action::Return << "{url}a.html" << 1 << "a.html"
                                            << "{url}a.html";
    QTest::newRow("keypad Enter") << Action::KeypadEnter << "{url}a.html" << 1 << "a.html"
                                  << "{url}a.html";
    QTest::newRow("Enter on a new page") << Action::Return << "{url}c.html" << 1 << "c.html"
                                         << "{url}c.html";
    QTest::newRow("a letter") << Action::Letter << "{url}a.html" << 0 << "b.html"
                              << "{url}a.htmlx";
    QTest::newRow("focus leaves on another entry") << Action::FocusLeaves << "{url}a.html" << 0 << "b.html"
                                                   << "{url}a.html";
    // The box ends on the page on display, also where the engine reports no new address.
    QTest::newRow("Enter on the page on display, as a path") << Action::Return << "{path}b.html" << 1 << "b.html"
                                                             << "{url}b.html";
    QTest::newRow("Enter on an address the engine drops") << Action::Return << "filesystem:" << 0 << "b.html"
                                                          << "{url}b.html";
    // Unless the user has typed since: what they type while the page loads stays theirs.
    QTest::newRow("typing while the page loads") << Action::ReturnThenTyping << "{path}b.html" << 1 << "b.html"
                                                 << "{url}b.htmlx";
}

void TestFrmBrowser::keysInAddressBox()
{
    QFETCH(Action, action);
    QFETCH(QString, text);
    QFETCH(int, loads);
    QFETCH(QString, shown);
    QFETCH(QString, box);

    Pages pages;
    frmBrowser w;
    QVERIFY(startOn(w, pages.url("a.html")));
    QVERIFY(visit(w, pages.url("b.html")));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.addressBox()->setFocus();
    QTRY_VERIFY(w.addressBox()->hasFocus());

    QSignalSpy finished(w.webBrowser(), &QWebEngineView::loadFinished);
    QSignalSpy choices(w.addressBox(), &QComboBox::activated);
    w.addressBox()->setText(pages.expand(text));
    switch (action) {
    case Action::Return:
        QTest::keyClick(w.addressBox(), Qt::Key_Return);
        break;
    case Action::KeypadEnter:
        QTest::keyClick(w.addressBox(), Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Action::Letter:
        QTest::keyClick(w.addressBox(), Qt::Key_X);
        break;
    case Action::FocusLeaves:
        w.webBrowser()->setFocus();
        QTRY_VERIFY(!w.addressBox()->hasFocus());
        break;
    case Action::ReturnThenTyping:
        QTest::keyClick(w.addressBox(), Qt::Key_Return);
        w.addressBox()->setText(pages.url("b.html"));
        QTest::keyClick(w.addressBox(), Qt::Key_X);
        break;
    }
    // Typing Enter is not a choice from the list, and neither is leaving the box.
    QCOMPARE(choices.count(), 0);
    const bool navigates = action != Action::Letter && action != Action::FocusLeaves;
    QCOMPARE(w.busyPoll()->interval(), navigates ? frmBrowser::kBusyPollMilliseconds : 0);
    QCOMPARE(w.webBrowser()->isBusy(), navigates);
    QTRY_VERIFY(settled(w));
    QTRY_COMPARE(finished.count(), loads);
    QCOMPARE(w.webBrowser()->url(), QUrl(pages.url(shown)));
    QCOMPARE(w.history().first(), pages.url(shown));
    QCOMPARE(w.addressBox()->text(), pages.expand(box));
}

void TestFrmBrowser::choosingHistoryEntryNavigates_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
}

void TestFrmBrowser::choosingHistoryEntryNavigates()
{
    QFETCH(bool, byKeyboard);

    Pages pages;
    frmBrowser w;
    QVERIFY(startOn(w, pages.url("a.html")));
    QVERIFY(visit(w, pages.url("b.html")));
    QCOMPARE(w.history(), pages.urls({"b.html", "a.html"}));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QSignalSpy loads(w.webBrowser(), &QWebEngineView::loadFinished);
    w.addressBox()->showPopup();
    QAbstractItemView *list = w.addressBox()->view();
    QTRY_VERIFY(list->isVisible());
    if (byKeyboard) {
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        const QRect entry = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    }
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w.addressBox()->text(), pages.url("a.html"));
    QCOMPARE(w.busyPoll()->interval(), frmBrowser::kBusyPollMilliseconds);
    QTRY_COMPARE(loads.count(), 1);
    QTRY_VERIFY(settled(w));
    QCOMPARE(w.webBrowser()->url(), QUrl(pages.url("a.html")));
    QCOMPARE(w.history(), pages.urls({"a.html", "b.html"}));
    QCOMPARE(w.windowTitle(), "Page A");
}

void TestFrmBrowser::navigationNoticeStartsNoNavigation()
{
    Pages pages;
    frmBrowser w;
    QVERIFY(startOn(w, pages.url("a.html")));
    QVERIFY(visit(w, pages.url("b.html")));

    // The engine also reports moves inside a page (a frame): the address on display goes to
    // the top again, and selecting it in the list starts nothing.
    w.addressBox()->setText("typed meanwhile");
    w.brwWebBrowser_NavigateComplete2();
    QCOMPARE(w.history(), pages.urls({"b.html", "a.html"}));
    QCOMPARE(w.addressBox()->text(), pages.url("b.html"));
    QVERIFY(settled(w));
    QCOMPARE(w.windowTitle(), "Page B");
}

void TestFrmBrowser::stopShowsTitleAtOnce()
{
    Pages pages;
    frmBrowser w;
    QVERIFY(startOn(w, pages.url("a.html")));
    const int waitingBefore = m_hanging.waiting();

    typeAndEnter(w, "hang:/never");
    QTRY_COMPARE(m_hanging.waiting(), waitingBefore + 1);
    w.timTimer_Timer();
    QCOMPARE(w.windowTitle(), frmBrowser::busyCaption());
    QVERIFY(w.webBrowser()->isBusy());

    QTest::mouseClick(w.toolBar()->widgetForAction(w.toolButton("Stop")), Qt::LeftButton);
    QCOMPARE(w.busyPoll()->interval(), 0);
    // At once the title the engine has; it may still name the address given up, and comes
    // back to the page on display a moment later.
    QCOMPARE(w.windowTitle(), w.webBrowser()->title());
    QTRY_VERIFY(!w.webBrowser()->isBusy());
    QTRY_COMPARE(w.windowTitle(), "Page A");
    QCOMPARE(w.webBrowser()->url(), QUrl(pages.url("a.html")));
    QCOMPARE(w.history(), pages.urls({"a.html"}));

    // The window goes on working.
    QVERIFY(visit(w, pages.url("b.html")));
    QCOMPARE(w.windowTitle(), "Page B");
}

void TestFrmBrowser::captionFollowsPageTitle_data()
{
    QTest::addColumn<bool>("loading");
    QTest::newRow("page at rest") << false;
    // The busy caption stays until the load ends; "Stop" then shows the new title.
    QTest::newRow("while a load runs") << true;
}

// A page that names itself anew after its load (a script, a late title) is named in the caption.
void TestFrmBrowser::captionFollowsPageTitle()
{
    QFETCH(bool, loading);

    frmBrowser w;
    QVERIFY(startOn(w, "served:a"));
    QCOMPARE(w.windowTitle(), "Served a");
    if (loading) {
        const int waitingBefore = m_hanging.waiting();
        typeAndEnter(w, "hang:/retitled");
        QTRY_COMPARE(m_hanging.waiting(), waitingBefore + 1);
    }
    QSignalSpy titles(w.webBrowser(), &QWebEngineView::titleChanged);
    w.webBrowser()->page()->runJavaScript("document.title = 'Renamed'");
    if (loading) {
        QTRY_VERIFY(titles.count() > 0);
        w.timTimer_Timer();
        QCOMPARE(w.windowTitle(), frmBrowser::busyCaption());
        QTest::mouseClick(w.toolBar()->widgetForAction(w.toolButton("Stop")), Qt::LeftButton);
    }
    QTRY_COMPARE(w.windowTitle(), "Renamed");
    QVERIFY(settled(w));
}

void TestFrmBrowser::toolbarNavigation_data()
{
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("history");

    const QString start = browser::startPageAddress();
    // Every window starts on a.html.
    QTest::newRow("Back") << QStringList{"b.html"} << QStringList{"Back"} << "{url}a.html"
                          << QStringList{"{url}a.html", "{url}b.html"};
    QTest::newRow("Back, Forward") << QStringList{"b.html"} << QStringList{"Back", "Forward"} << "{url}b.html"
                                   << QStringList{"{url}b.html", "{url}a.html"};
    QTest::newRow("Back with nowhere to go")
        << QStringList{} << QStringList{"Back"} << "{url}a.html" << QStringList{"{url}a.html"};
    QTest::newRow("Forward with nowhere to go") << QStringList{"b.html"} << QStringList{"Forward"} << "{url}b.html"
                                                << QStringList{"{url}b.html", "{url}a.html"};
    QTest::newRow("Refresh") << QStringList{"b.html"} << QStringList{"Refresh"} << "{url}b.html"
                             << QStringList{"{url}b.html", "{url}a.html"};
    // The engine's home page, not the start address of the window.
    QTest::newRow("Home") << QStringList{"b.html"} << QStringList{"Home"} << start
                          << QStringList{start, "{url}b.html", "{url}a.html"};
    QTest::newRow("Search") << QStringList{} << QStringList{"Search"} << "{url}c.html"
                            << QStringList{"{url}c.html", "{url}a.html"};
}

void TestFrmBrowser::toolbarNavigation()
{
    QFETCH(QStringList, visits);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    QFETCH(QStringList, history);

    Pages pages;
    frmBrowser w;
    w.webBrowser()->setSearchPage(QUrl(pages.url("c.html")));
    QVERIFY(startOn(w, pages.url("a.html")));
    for (const QString &page : visits)
        QVERIFY(visit(w, pages.url(page)));

    for (const QString &key : keys) {
        QSignalSpy loads(w.webBrowser(), &QWebEngineView::loadFinished);
        QTest::mouseClick(w.toolBar()->widgetForAction(w.toolButton(key)), Qt::LeftButton);
        // Every button starts the poll; one with nothing to do lets it stop at its first tick.
        QCOMPARE(w.busyPoll()->interval(), frmBrowser::kBusyPollMilliseconds);
        if (w.webBrowser()->isBusy())
            QTRY_COMPARE(loads.count(), 1);
        QTRY_VERIFY(settled(w));
    }
    QCOMPARE(w.webBrowser()->url(), QUrl(pages.expand(shown)));
    QCOMPARE(w.history(), pages.expand(history));
    QCOMPARE(w.windowTitle(), w.webBrowser()->title());
    QVERIFY(w.windowTitle() != frmBrowser::busyCaption());
}

void TestFrmBrowser::linkInPageShowsNoBusyCaption()
{
    frmBrowser w;
    QVERIFY(startOn(w, "served:a"));

    QSignalSpy captions(&w, &QWidget::windowTitleChanged);
    w.webBrowser()->page()->runJavaScript("document.getElementById('toB').click()");
    QTRY_COMPARE(w.windowTitle(), "Served b");
    QCOMPARE(w.busyPoll()->interval(), 0);
    for (const QList<QVariant> &c : captions)
        QVERIFY(c.first().toString() != frmBrowser::busyCaption());
    QCOMPARE(w.history(), QStringList({"served:b", "served:a"}));
}

// A local page reads no other local file, and follows no link to one: the window says why in
// words of its own. Typed, a local address still opens.
void TestFrmBrowser::localPageReachesNoOtherLocalFile()
{
    Pages pages;
    pages.env.writeBytes("secret.txt", "the safe's code");
    pages.write("reader.html", "reading",
                "<a id='toB' href='b.html'>B</a><script>const r = new XMLHttpRequest();"
                "r.onload = () => { document.title = 'read: ' + r.responseText; };"
                "r.onerror = () => { document.title = 'refused'; };"
                "r.open('GET', 'secret.txt'); r.send();</script>");
    frmBrowser w;
    QVERIFY(startOn(w, pages.url("reader.html")));
    QTRY_COMPARE(w.webBrowser()->title(), "refused");

    w.webBrowser()->page()->runJavaScript("document.getElementById('toB').click()");
    QTRY_COMPARE(w.windowTitle(), browser::BrowserPage::localFileHeading());
    QTRY_VERIFY(settled(w));
    QCOMPARE(w.webBrowser()->url(), QUrl(pages.url("b.html")));
    const QString text = pageText(w);
    QVERIFY2(text.contains(u"リンク"_qs), qPrintable(text));
    QVERIFY(!text.contains("Page B"));

    QVERIFY(visit(w, pages.url("b.html")));
    QCOMPARE(w.windowTitle(), "Page B");
}

void TestFrmBrowser::localAddressesOfTheAdministrator_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("fileShown");

    const QString refused = browser::BrowserPage::localFileHeading();
    QTest::newRow("administrator, file address") << true << "{url}secret.html"
                                                 << "{url}secret.html" << refused << false;
    QTest::newRow("administrator, local path") << true << "{path}secret.html"
                                               << "{url}secret.html" << refused << false;
    QTest::newRow("administrator, upper-case scheme") << true << "FILE://{path}secret.html"
                                                      << "{url}secret.html" << refused << false;
    QTest::newRow("administrator, folder") << true << "{url}"
                                           << "{url}" << refused << false;
    QTest::newRow("administrator, source of a file") << true << "view-source:{url}secret.html"
                                                     << "{url}secret.html" << refused << false;
    QTest::newRow("administrator, page from a server") << true << "served:a"
                                                       << "served:a"
                                                       << "Served a" << false;
    QTest::newRow("user, file address") << false << "{url}secret.html"
                                        << "{url}secret.html"
                                        << "the safe's code" << true;
    QTest::newRow("user, local path") << false << "{path}secret.html"
                                      << "{url}secret.html"
                                      << "the safe's code" << true;
}

// Run as the administrator (root), the engine would show any file of the system, the password
// hashes included: no local address opens, and the window says why.
void TestFrmBrowser::localAddressesOfTheAdministrator()
{
    QFETCH(bool, administrator);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    QFETCH(bool, fileShown);

    Pages pages;
    pages.write("secret.html", "the safe's code", "1234");
    frmBrowser w;
    w.webBrowser()->browserPage()->setRefusesLocalFiles(administrator);
    QVERIFY(startOn(w, "served:a"));
    // Typed, and once more as the page on display is reloaded.
    for (const QString &key : {QString(), QStringLiteral("Refresh")}) {
        if (key.isEmpty())
            typeAndEnter(w, pages.expand(typed));
        else
            QTest::mouseClick(w.toolBar()->widgetForAction(w.toolButton(key)), Qt::LeftButton);
        QTRY_COMPARE(w.windowTitle(), title);
        QTRY_VERIFY(settled(w));
        QCOMPARE(w.webBrowser()->url(), QUrl(pages.expand(shown)));
        QCOMPARE(w.history().first(), pages.expand(shown));
        const QString text = pageText(w);
        QVERIFY2(text.contains("1234") == fileShown, qPrintable(text));
        if (title == browser::BrowserPage::localFileHeading())
            QVERIFY2(text.contains("root"), qPrintable(text));
    }
}

// Unless a test says otherwise, a window refuses local files exactly when the program runs as
// root: this test passes as either.
void TestFrmBrowser::localFilesRefusedToRootOnly()
{
    browser::BrowserPage::setLocalFilesRefusedByDefault(std::nullopt);
    frmBrowser w;
    browser::BrowserPage::setLocalFilesRefusedByDefault(false);
    QCOMPARE(w.webBrowser()->browserPage()->refusesLocalFiles(), ::geteuid() == 0);
}

void TestFrmBrowser::badAddressKeepsWindowWorking_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The caption of the program's own page, "" where the engine's page or none shows.
    QTest::addColumn<QString>("heading");

    // A missing file shows the engine's error page under its address.
    QTest::newRow("missing file") << "{url}missing.html"
                                  << "{url}missing.html" << QString();
    // Text that gives no valid address says so, on an empty page.
    QTest::newRow("not an address") << "a b c"
                                    << "about:blank" << browser::BrowserPage::invalidAddressHeading();
    QTest::newRow("unknown scheme") << "nosuchscheme:x"
                                    << "{url}a.html" << QString();
    QTest::newRow("script") << "javascript:void(0)"
                            << "{url}a.html" << QString();
    // Addresses that the engine drops without starting anything: the page stays.
    QTest::newRow("http:// alone") << "http://"
                                   << "{url}a.html" << QString();
    QTest::newRow("https:// alone") << "https://"
                                    << "{url}a.html" << QString();
    QTest::newRow("http: alone") << "http:"
                                 << "{url}a.html" << QString();
    QTest::newRow("chrome:// alone") << "chrome://"
                                     << "{url}a.html" << QString();
    QTest::newRow("slashes only") << "http:///"
                                  << "{url}a.html" << QString();
    QTest::newRow("query without host") << "http://?q"
                                        << "{url}a.html" << QString();
    QTest::newRow("port without host") << "https://:443/"
                                       << "{url}a.html" << QString();
    QTest::newRow("host with a blank") << "http://a b/"
                                       << "about:blank" << browser::BrowserPage::invalidAddressHeading();
    QTest::newRow("filesystem:") << "filesystem:"
                                 << "{url}a.html" << QString();
    QTest::newRow("filesystem:x") << "filesystem:x"
                                  << "{url}a.html" << QString();
    QTest::newRow("view-source:filesystem:") << "view-source:filesystem:"
                                             << "{url}a.html" << QString();
    QTest::newRow("devtools:") << "devtools:"
                               << "{url}a.html" << QString();
    // The page's renderer crashes, is killed or hangs: the page stays, and the next address
    // opens on a fresh renderer.
    QTest::newRow("renderer crashes") << "chrome://crash"
                                      << "{url}a.html" << QString();
    QTest::newRow("renderer killed") << "chrome://kill"
                                     << "{url}a.html" << QString();
    QTest::newRow("renderer hangs") << "chrome://hang"
                                    << "{url}a.html" << QString();
}

void TestFrmBrowser::badAddressKeepsWindowWorking()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, heading);

    Pages pages;
    frmBrowser w;
    w.webBrowser()->setHangBound(std::chrono::seconds(2));
    QVERIFY(startOn(w, pages.url("a.html")));

    QSignalSpy addresses(w.webBrowser(), &QWebEngineView::urlChanged);
    typeAndEnter(w, pages.expand(typed));
    QTRY_VERIFY(settled(w));
    QTRY_COMPARE(w.webBrowser()->url(), QUrl(pages.expand(shown)));
    QCOMPARE(w.history().first(), pages.expand(shown));
    QVERIFY(!w.history().contains("http://http//a b/"));
    QCOMPARE(w.addressBox()->text(), pages.expand(shown));
    QVERIFY(w.windowTitle() != frmBrowser::busyCaption());
    if (!heading.isEmpty()) {
        QTRY_COMPARE(w.windowTitle(), heading);
        QTRY_VERIFY(pageText(w).contains(pages.expand(typed)));
    }

    QVERIFY(visit(w, pages.url("b.html")));
    QCOMPARE(w.windowTitle(), "Page B");
    // The engine takes requests in turn: nothing else was shown before the next page.
    for (const QList<QVariant> &a : addresses)
        QVERIFY2(a.first().toUrl() == QUrl(pages.expand(shown)) || a.first().toUrl() == QUrl(pages.url("b.html")),
                 qPrintable(a.first().toUrl().toString()));
}

void TestFrmBrowser::accessKeyFocusesAddressBox()
{
    frmBrowser w;
    w.showForm();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.addressLabel()->text(), u"ｱﾄﾞﾚｽ(&A):"_qs);
    w.webBrowser()->setFocus();
    QTRY_VERIFY(!w.addressBox()->hasFocus());
    QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(w.addressBox()->hasFocus());
}

void TestFrmBrowser::programEndClosesWindows()
{
    Pages pages;
    QPointer<frmBrowser> w = new frmBrowser;
    QVERIFY(startOn(*w, pages.url("a.html")));
    // exit() ends the event loop without closing any window on the way.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    qApp->exec();
    QVERIFY(w.isNull());
}

int main(int argc, char *argv[])
{
    registerSchemes();
    return runWebEngineTest<TestFrmBrowser>(argc, argv);
}

#include "tst_frmbrowser.moc"

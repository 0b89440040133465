#include "BrowserWindows.h"
#include "browser/BrowserProcesses.h"
#include "browser/BrowserProgram.h"
#include "browser/StartPage.h"
#include "browser/WebBrowser.h"
#include "browser/WindowRequests.h"
#include "browser/frmBrowser.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Timer.h"
#include "support/WebEngineTest.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using browser::frmBrowser;

namespace {

// A pipe with both ends closed at the end of the test.
struct Pipe
{
    Pipe()
    {
        if (::pipe2(ends, O_CLOEXEC) == 0)
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe()
    {
        for (int &end : ends)
            closeEnd(end);
    }
    static void closeEnd(int &end)
    {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    void write(const QByteArray &bytes) const { QCOMPARE(::write(ends[1], bytes.data(), bytes.size()), bytes.size()); }
    // What has come through so far.
    QByteArray read()
    {
        char buffer[256];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            m_read.append(buffer, n);
        return m_read;
    }
    int ends[2] = {-1, -1};

private:
    QByteArray m_read;
};

} // namespace

// What the browser program does with the addresses that the floor manager hands it.
class TestBrowserProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void startingAddress_data();
    void startingAddress();
    void windowOpensMaximisedOnTheStartPage();
    void windowsAreIndependent();
    void windowsFromInput();
};

void TestBrowserProgram::startingAddress_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("address");
    QTest::newRow("address") << QStringList{"floor-browser", "qrc:/browser/start.html"} << "qrc:/browser/start.html";
    QTest::newRow("after the engine's switch")
        << QStringList{"floor-browser", "--no-sandbox", "https://example.org/"} << "https://example.org/";
    QTest::newRow("none") << QStringList{"floor-browser"} << "";
    QTest::newRow("switch only") << QStringList{"floor-browser", "--no-sandbox"} << "";
}

void TestBrowserProgram::startingAddress()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, address);
    QCOMPARE(browser::startingAddress(arguments), address);
}

void TestBrowserProgram::windowOpensMaximisedOnTheStartPage()
{
    QPointer<frmBrowser> window = browser::openWindow(browser::startPageAddress());
    QVERIFY(window->isVisible());
    QVERIFY(window->isMaximized());
    QCOMPARE(window->StartingAddress, browser::startPageAddress());
    // The start page ships with the program and loads without a network.
    QTRY_COMPARE(window->windowTitle(), u"フロアマネージャー ホーム"_qs);
    QTRY_COMPARE(window->busyPoll()->interval(), 0);
    QCOMPARE(window->webBrowser()->url(), QUrl(browser::startPageAddress()));
    QCOMPARE(window->history(), QStringList{browser::startPageAddress()});

    QVERIFY(window->close());
    QTRY_VERIFY(window.isNull());
}

void TestBrowserProgram::windowsAreIndependent()
{
    QPointer<frmBrowser> first = browser::openWindow(browser::startPageAddress());
    QPointer<frmBrowser> second = browser::openWindow(QString());
    QVERIFY(first != second);
    second->addressBox()->addItem("only in the second");
    QVERIFY(!first->history().contains("only in the second"));
    // An empty address opens the window on no page.
    QVERIFY(second->isMaximized());
    QCOMPARE(second->busyPoll()->interval(), 0);

    QVERIFY(second->close());
    QTRY_VERIFY(second.isNull());
    QVERIFY(first->isVisible());
    QTRY_COMPARE(first->windowTitle(), u"フロアマネージャー ホーム"_qs);
    delete first;
}

// Run by the floor manager: a window for each line, an answer for each window shown, word when
// the last one is closed, and the end when the input closes.
void TestBrowserProgram::windowsFromInput()
{
    Pipe input, output;
    browser::WindowRequests requests(input.ends[0], output.ends[1]);
    QSignalSpy inputClosed(&requests, &browser::WindowRequests::inputClosed);
    const QByteArray shown = browser::BrowserProcesses::kShownLine;
    const QByteArray noWindow = browser::BrowserProcesses::kNoWindowLine;

    input.write("qrc:/browser/start.html\n\n");
    QTRY_COMPARE(output.read(), shown + shown);
    QList<frmBrowser *> windows = browserWindows();
    QCOMPARE(windows.size(), 2);
    QCOMPARE(requests.windowCount(), 2);
    QStringList addresses;
    for (frmBrowser *w : windows) {
        QVERIFY(w->isVisible());
        QVERIFY(w->isMaximized());
        addresses << w->StartingAddress;
    }
    addresses.sort();
    QCOMPARE(addresses, QStringList({"", "qrc:/browser/start.html"}));

    // Closing one says nothing; closing the last says so, and the program goes on.
    windows.first()->close();
    QTRY_COMPARE(requests.windowCount(), 1);
    QCOMPARE(output.read(), shown + shown);
    windows.last()->close();
    QTRY_COMPARE(output.read(), shown + shown + noWindow);
    QCOMPARE(inputClosed.count(), 0);

    // The next line opens a window again; a line cut off by the end of the input opens none.
    input.write("qrc:/browser/start.html\nqrc:/browser/st");
    QTRY_COMPARE(output.read(), shown + shown + noWindow + shown);
    Pipe::closeEnd(input.ends[1]);
    QTRY_COMPARE(inputClosed.count(), 1);
    QCOMPARE(browserWindows().size(), 1);
    QCOMPARE(output.read(), shown + shown + noWindow + shown);
    delete browserWindows().first();
}

int main(int argc, char *argv[])
{
    return runWebEngineTest<TestBrowserProgram>(argc, argv);
}

#include "tst_browser_program.moc"

#include "browser/BrowserProgram.h"
#include "browser/StartPage.h"
#include "browser/WebBrowser.h"
#include "browser/frmBrowser.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Timer.h"
#include "support/WebEngineTest.h"

#include <QPointer>
#include <QTest>

using browser::frmBrowser;

// What the browser program does with the address that the floor manager hands it.
class TestBrowserProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void startingAddress_data();
    void startingAddress();
    void windowOpensMaximisedOnTheStartPage();
    void windowsAreIndependent();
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

int main(int argc, char *argv[])
{
    return runWebEngineTest<TestBrowserProgram>(argc, argv);
}

#include "tst_browser_program.moc"

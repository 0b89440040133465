#include "app/App.h"
#include "browser/StartPage.h"
#include "browser/WebBrowser.h"
#include "browser/frmBrowser.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/Label.h"
#include "platform/Timer.h"
#include "support/TestEnvironment.h"
#include "support/WebEngineTest.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

using browser::frmBrowser;

namespace {

QList<QPointer<frmBrowser>> openBrowserWindows()
{
    QList<QPointer<frmBrowser>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *b = qobject_cast<frmBrowser *>(w); b && b->isVisible())
            windows << b;
    }
    return windows;
}

} // namespace

class TestAppBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void homeOpensOneMoreWindowEachPress();
    void closingWindowsInAnyOrder_data();
    void closingWindowsInAnyOrder();
    void engineThatCannotStartKeepsFloorBoard();
};

void TestAppBrowser::homeOpensOneMoreWindowEachPress()
{
    TestEnvironment env;
    app::App app(env.services());
    QVERIFY(app.start());
    floor_board::Form1 *board = app.floorBoard();

    for (int press = 1; press <= 3; ++press) {
        QTest::mouseClick(board->command(22), Qt::LeftButton);
        QCOMPARE(openBrowserWindows().size(), press);
    }
    for (const QPointer<frmBrowser> &w : openBrowserWindows()) {
        QVERIFY(w->isMaximized());
        QCOMPARE(w->StartingAddress, browser::startPageAddress());
        // The start page ships with the program and loads without a network.
        QTRY_COMPARE(w->windowTitle(), u"フロアマネージャー ホーム"_qs);
        QTRY_COMPARE(w->busyPoll()->interval(), 0);
        QCOMPARE(w->webBrowser()->url(), QUrl(browser::startPageAddress()));
        QCOMPARE(w->history(), QStringList{browser::startPageAddress()});
    }
    QVERIFY(board->isVisible());
    qDeleteAll(openBrowserWindows());
}

void TestAppBrowser::closingWindowsInAnyOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("first to last") << QList<int>{0, 1, 2};
    QTest::newRow("last to first") << QList<int>{2, 1, 0};
    QTest::newRow("middle first") << QList<int>{1, 2, 0};
}

void TestAppBrowser::closingWindowsInAnyOrder()
{
    QFETCH(QList<int>, order);

    TestEnvironment env;
    app::App app(env.services());
    QVERIFY(app.start());
    floor_board::Form1 *board = app.floorBoard();
    board->Combo_GotFocus(3);
    board->combo(3)->setText("Ann");
    const QString currentTable = board->currentTable()->caption();

    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(board->command(22), Qt::LeftButton);
    const QList<QPointer<frmBrowser>> windows = openBrowserWindows();
    QCOMPARE(windows.size(), 3);
    // Each window has its own history.
    windows[1]->addressBox()->addItem("only in the second");

    QList<int> open{0, 1, 2};
    for (int i : order) {
        QVERIFY(windows[i]->close());
        // A closed window is gone with its page.
        QTRY_VERIFY(windows[i].isNull());
        open.removeOne(i);
        for (int k : open) {
            QVERIFY(windows[k]->isVisible());
            QCOMPARE(windows[k]->history().contains("only in the second"), k == 1);
        }
        QVERIFY(board->isVisible());
        QVERIFY(board->isTableOpen(3));
        QCOMPARE(board->combo(3)->text(), "Ann");
        QCOMPARE(board->currentTable()->caption(), currentTable);
    }

    // The floor board still opens windows afterwards.
    QTest::mouseClick(board->command(22), Qt::LeftButton);
    QCOMPARE(openBrowserWindows().size(), 1);
    qDeleteAll(openBrowserWindows());
}

void TestAppBrowser::engineThatCannotStartKeepsFloorBoard()
{
    if (geteuid() != 0)
        QSKIP("the engine refuses to start only for the administrator");
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved); });

    TestEnvironment env;
    app::App app(env.services());
    QVERIFY(app.start());
    QTest::mouseClick(app.floorBoard()->command(22), Qt::LeftButton);
    QCOMPARE(openBrowserWindows().size(), 0);
    QCOMPARE(env.messages.shown().size(), 1);
    QCOMPARE(env.messages.shown().first().text, u"管理者(root)の権限で実行中のため、ブラウザーを開けません。"_qs);
    QVERIFY(app.floorBoard()->isVisible());
}

int main(int argc, char *argv[])
{
    return runWebEngineTest<TestAppBrowser>(argc, argv);
}

#include "tst_app_browser.moc"

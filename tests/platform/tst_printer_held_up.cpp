#include "platform/Application.h"
#include "platform/printing/Printer.h"
#include "support/CupsServer.h"
#include "support/IppProxy.h"
#include "support/ScopedVariable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace std::chrono_literals;
using platform::Printer;
using platform::SystemPrinter;
using Delivery = Printer::Delivery;
using QueueState = CupsServer::QueueState;
using When = IppProxy::When;
using Resume = IppProxy::Resume;

Q_DECLARE_METATYPE(IppProxy::When)
Q_DECLARE_METATYPE(IppProxy::Resume)

namespace {

platform::PrintWait waitOf(std::chrono::milliseconds request, std::chrono::milliseconds stalled,
                           std::chrono::milliseconds cancel)
{
    platform::PrintWait wait;
    wait.request = request;
    wait.stalled = stalled;
    wait.perPage = 600s;
    wait.cancel = cancel;
    return wait;
}

// Lines of figures that no compression makes small: a document of some hundred kilobytes.
QStringList bulkyDocument(int lines)
{
    QRandomGenerator random(23);
    QStringList document;
    for (int i = 0; i < lines; ++i) {
        QString line;
        for (int k = 0; k < 60; ++k)
            line += QChar(u'0' + random.bounded(75));
        document << line;
    }
    return document;
}

QString noAnswerFrom(const IppProxy &proxy)
{
    return QStringLiteral("印刷サーバー（%1）が時間内に応答しませんでした。").arg(proxy.socketPath());
}

// A CUPS server of the test's own with one queue, "queue", its default, behind a proxy that
// can stop answering at an exact request, and the real printer sending it jobs titled
// `title`. No lpoptions of the machine's or the user's choose another queue.
struct HeldUp
{
    HeldUp()
    {
        queued = server.error().isEmpty() && server.addQueue("queue") && server.makeDefault("queue");
        proxy.emplace(server.socketPath()); // after the set-up, which it would count
    }

    CupsServer server;
    QTemporaryDir noOptions;
    ScopedVariable home{"HOME", noOptions.path()};
    ScopedVariable serverRoot{"CUPS_SERVERROOT", noOptions.path()};
    bool queued = false;
    std::optional<IppProxy> proxy;
    QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
    SystemPrinter printer{title};
};

} // namespace

#define REQUIRE_HELD_UP(h)                                                                                             \
    do {                                                                                                               \
        REQUIRE_CUPS_SERVER((h).server);                                                                               \
        QVERIFY2((h).queued, qPrintable((h).server.failure()));                                                        \
        QVERIFY2((h).proxy->error().isEmpty(), qPrintable((h).proxy->error()));                                        \
    } while (false)

// The real printer against a print server that stops answering at an exact point of a print:
// every wait ends within its bounds, whatever libcups would do on its own, and the message
// says what happened there, not what a failed look afterwards would suggest.
class TestPrinterHeldUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void serverStopsAnswering_data();
    void serverStopsAnswering();
    void uploadBoundByProgress_data();
    void uploadBoundByProgress();
    void cleanUpAfterAPrintedReport();
    void cleanUpWithinTheCancelsBound();
};

void TestPrinterHeldUp::serverStopsAnswering_data()
{
    QTest::addColumn<QString>("chosen"); // PRINTER, or "" for the server's default
    QTest::addColumn<int>("operation");
    QTest::addColumn<When>("when");
    QTest::addColumn<Resume>("resume");
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("saysNot");
    QTest::addColumn<bool>("serverNamed"); // that the server did not answer, by its name

    const auto accepted = Delivery::Accepted;
    const auto printed = Delivery::Printed;
    const QString notTaken = u"が印刷を受け付けませんでした。"_qs;
    const QString notSent = u"で文書を送りきれませんでした。"_qs;
    const QString mayPrint = u"印刷を取り消せませんでした。このあと印刷されることがあります。"_qs;
    const QString noDefault = u"既定のプリンターがありません。"_qs;
    const QString noQueue = u"プリンター「queue」がありません。"_qs;

    // The look-up cut short is a server that did not answer, not a printer that is not there.
    QTest::newRow("before the server's default") << "" << int(IppProxy::CupsGetDefault) << When::Before << Resume::Never
                                                 << accepted << QStringList() << QStringList{noDefault} << true;
    QTest::newRow("before the chosen printer")
        << "queue" << int(IppProxy::GetPrinterAttributes) << When::Before << Resume::Never << accepted << QStringList()
        << QStringList{noQueue} << true;
    // Found, the job goes on the connection already open: nothing is looked up again on
    // libcups' own connection.
    QTest::newRow("after the server's default, a receipt")
        << "" << int(IppProxy::CupsGetDefault) << When::After << Resume::Never << accepted << QStringList{notTaken}
        << QStringList{noDefault} << true;
    QTest::newRow("after the server's default, a report")
        << "" << int(IppProxy::CupsGetDefault) << When::After << Resume::Never << printed << QStringList{notTaken}
        << QStringList{noDefault} << true;
    QTest::newRow("before the subscription")
        << "queue" << int(IppProxy::CreatePrinterSubscriptions) << When::Before << Resume::Never << printed
        << QStringList{notTaken} << QStringList() << true;
    QTest::newRow("before the job") << "queue" << int(IppProxy::CreateJob) << When::Before << Resume::Never << accepted
                                    << QStringList{notTaken} << QStringList() << true;
    // The document may have reached the printer without its answer: the job is taken back,
    // and where that cannot be done the message says that it may still print.
    QTest::newRow("before the document, a receipt")
        << "queue" << int(IppProxy::SendDocument) << When::Before << Resume::Never << accepted
        << QStringList{notSent, mayPrint} << QStringList() << true;
    QTest::newRow("before the document, a report")
        << "queue" << int(IppProxy::SendDocument) << When::Before << Resume::Never << printed
        << QStringList{notSent, mayPrint} << QStringList() << true;
    QTest::newRow("before the document, back for the cancel")
        << "queue" << int(IppProxy::SendDocument) << When::Before << Resume::OnNextConnection << accepted
        << QStringList{notSent} << QStringList{mayPrint} << true;
    // Taken, a receipt is looked at once: a server that does not say how its printer is
    // cannot say that it prints.
    QTest::newRow("after the document, a receipt")
        << "queue" << int(IppProxy::SendDocument) << When::After << Resume::Never << accepted
        << QStringList{u"で印刷の進み具合を確かめられませんでした。"_qs, mayPrint} << QStringList() << true;
}

void TestPrinterHeldUp::serverStopsAnswering()
{
    QFETCH(QString, chosen);
    QFETCH(int, operation);
    QFETCH(When, when);
    QFETCH(Resume, resume);
    QFETCH(Delivery, delivery);
    QFETCH(QStringList, says);
    QFETCH(QStringList, saysNot);
    QFETCH(bool, serverNamed);
    HeldUp h;
    REQUIRE_HELD_UP(h);
    const ChosenQueue chosenQueue(chosen);
    // Bounds that a loaded machine keeps; the wait must end long before a look-up of libcups'
    // own would (about a minute). A cancel that is to go through has time for a loaded server.
    const platform::PrintWait wait = waitOf(5s, 600s, resume == Resume::OnNextConnection ? 20s : 2s);
    h.printer.setWait(wait);
    h.proxy->stopAt(operation, 1, when, resume);

    QElapsedTimer waited;
    waited.start();
    const Printer::Result result = h.printer.printDocument({u"小計　1234　円"_qs}, 11, delivery);
    const std::chrono::milliseconds elapsed(waited.elapsed());
    QVERIFY2(h.proxy->stopped() || resume == Resume::OnNextConnection, "the server never stopped");
    QVERIFY(!result.ok);
    for (const QString &words : says)
        QVERIFY2(result.error.contains(words), qPrintable(result.error));
    for (const QString &words : saysNot)
        QVERIFY2(!result.error.contains(words), qPrintable(result.error));
    if (serverNamed)
        QVERIFY2(result.error.contains(noAnswerFrom(*h.proxy)), qPrintable(result.error));
    // A request, then the cancel, with room for a loaded machine.
    const auto bound = 2 * (wait.request + wait.cancel) + 10s;
    QVERIFY2(elapsed < bound, qPrintable(QStringLiteral("%1 ms").arg(elapsed.count())));
    if (resume == Resume::OnNextConnection) {
        // The server back, the job is taken out of the queue and never prints.
        QVERIFY(!h.server.activeJobTitles("queue").contains(h.title));
        QVERIFY(h.server.printed(h.title).isEmpty());
    }
}

void TestPrinterHeldUp::uploadBoundByProgress_data()
{
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<bool>("ok");

    // Over a slow link the document takes longer than a request may wait, but keeps moving.
    QTest::newRow("a slow link that keeps moving") << 40 * 1024 << true;
    QTest::newRow("a link that takes nothing") << 0 << false;
}

void TestPrinterHeldUp::uploadBoundByProgress()
{
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, ok);
    HeldUp h;
    REQUIRE_HELD_UP(h);
    const ChosenQueue chosenQueue("queue");
    const platform::PrintWait wait = waitOf(4s, 600s, 20s);
    h.printer.setWait(wait);
    h.proxy->throttle(IppProxy::SendDocument, bytesPerSecond);

    QElapsedTimer waited;
    waited.start();
    const Printer::Result result = h.printer.printDocument(bulkyDocument(3000), 11, Delivery::Accepted);
    const std::chrono::milliseconds elapsed(waited.elapsed());
    QCOMPARE(h.proxy->requests(IppProxy::SendDocument), 1);
    if (ok) {
        QVERIFY2(result.ok, qPrintable(result.error));
        // The link was as slow as meant: slower than a request may stand still.
        QVERIFY2(elapsed > 2 * wait.request, qPrintable(QStringLiteral("%1 ms").arg(elapsed.count())));
        QVERIFY(!h.server.waitForPrinted(h.title).isEmpty());
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(u"で文書を送りきれませんでした。"_qs), qPrintable(result.error));
        QVERIFY2(result.error.contains(noAnswerFrom(*h.proxy)), qPrintable(result.error));
        // The cancel takes another connection, which the link does not hold up.
        QVERIFY2(!result.error.contains(u"取り消せませんでした"_qs), qPrintable(result.error));
        QVERIFY(!h.server.activeJobTitles("queue").contains(h.title));
        QVERIFY2(elapsed < 2 * (wait.request + wait.cancel) + 10s,
                 qPrintable(QStringLiteral("%1 ms").arg(elapsed.count())));
    }
}

// After a report that printed, a server that hangs does not hold the program up: the
// subscription is dropped without waiting for the answer.
void TestPrinterHeldUp::cleanUpAfterAPrintedReport()
{
    HeldUp h;
    REQUIRE_HELD_UP(h);
    const ChosenQueue chosenQueue("queue");
    // A wait for the clean-up's answer would take this long.
    const platform::PrintWait wait = waitOf(120s, 600s, 120s);
    h.printer.setWait(wait);
    h.proxy->stopAt(IppProxy::CancelSubscription, 1, When::Before);

    QElapsedTimer waited;
    waited.start();
    const Printer::Result result = h.printer.printDocument({"one line"}, 11, Delivery::Printed);
    const std::chrono::milliseconds elapsed(waited.elapsed());
    QVERIFY2(result.ok, qPrintable(result.error));
    QTRY_VERIFY(h.proxy->stopped()); // the clean-up was sent, and reaches the server
    QVERIFY2(elapsed < wait.request / 2, qPrintable(QStringLiteral("%1 ms").arg(elapsed.count())));
}

// A report whose server stops answering once it has the document fails at its stall bound,
// saying so, and the clean-up after the cancel does not add a request's wait of its own.
void TestPrinterHeldUp::cleanUpWithinTheCancelsBound()
{
    HeldUp h;
    REQUIRE_HELD_UP(h);
    const ChosenQueue chosenQueue("queue");
    const platform::PrintWait wait = waitOf(30s, 2s, 2s);
    h.printer.setWait(wait);
    h.proxy->stopAt(IppProxy::SendDocument, 1, When::After);

    QElapsedTimer waited;
    waited.start();
    const Printer::Result result = h.printer.printDocument({"one line"}, 11, Delivery::Printed);
    const std::chrono::milliseconds elapsed(waited.elapsed());
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"で印刷の進み具合を確かめられませんでした。"_qs), qPrintable(result.error));
    QVERIFY2(result.error.contains(noAnswerFrom(*h.proxy)), qPrintable(result.error));
    QVERIFY2(result.error.contains(u"印刷を取り消せませんでした。このあと印刷されることがあります。"_qs),
             qPrintable(result.error));
    QVERIFY2(!result.error.contains(u"接続できませんでした"_qs), qPrintable(result.error));
    // The stall, then the cancel; a clean-up of its own would add up to a request's bound.
    QVERIFY2(elapsed < wait.stalled + wait.cancel + wait.request / 2,
             qPrintable(QStringLiteral("%1 ms").arg(elapsed.count())));
}

QTEST_MAIN(TestPrinterHeldUp)
#include "tst_printer_held_up.moc"

#include "platform/Application.h"
#include "platform/printing/Printer.h"

#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port of this machine on which nothing listens: bound, so that the system chose a free one,
// then closed.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return 0;
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace

// A print server that is not there: printing fails at once, in words that say so and give the
// system's reason, not that there is no default printer.
class TestPrinterUnreachable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void noPrintServerIsAFailure_data();
    void noPrintServerIsAFailure();
};

void TestPrinterUnreachable::noPrintServerIsAFailure_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("reason"); // errno
    // How the message names the server: with the port that is not CUPS's own, since the host
    // alone would point at the machine's own printing.
    QTest::addColumn<QString>("named");

    static QTemporaryDir empty;
    QTest::newRow("a socket that is not there") << empty.filePath("cups.sock") << ENOENT << empty.filePath("cups.sock");
    const int port = closedPort();
    QVERIFY(port > 0);
    const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
    QTest::newRow("a port nobody listens on") << address << ECONNREFUSED << address;
}

void TestPrinterUnreachable::noPrintServerIsAFailure()
{
    QFETCH(QString, server);
    QFETCH(int, reason);
    QFETCH(QString, named);
    qputenv("CUPS_SERVER", server.toUtf8());
    platform::SystemPrinter printer;
    printer.setFontSize(12);
    const platform::Printer::Result printed = printer.printLine(u"小計"_qs);
    QVERIFY(!printed.ok);
    QVERIFY2(printed.error.startsWith(u"印刷サーバー（%1）に接続できませんでした。"_qs.arg(named)),
             qPrintable(printed.error));
    QVERIFY2(printed.error.contains(qt_error_string(reason)), qPrintable(printed.error));
    // The failed document is dropped; nothing is left to send.
    QVERIFY(printer.endDocument().ok);
    QVERIFY(!printer.printLine("again").ok);
}

QTEST_MAIN(TestPrinterUnreachable)
#include "tst_printer_unreachable.moc"

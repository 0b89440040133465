/*
 * Checks that when a write is cut off for lack of room, appendLine and rewrite fail with the EFBIG
 * wording from fileFault and leave the list's bytes as they were. The FileSizeLimit lives only in
 * an inner block, so the reads that check the file afterwards run without it.
 */
#include "platform/files/FileFault.h"
#include "platform/files/TextFiles.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QTest>

using platform::TextFiles;

// A write that runs out of room leaves the file exactly as it was.
class TestTextFilesFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void failedAppendLeavesFileUnchanged();
    void failedRewriteLeavesFileUnchanged();
};

void TestTextFilesFullDisk::failedAppendLeavesFileUnchanged()
{
    TestEnvironment env;
    const QByteArray before("Ann\r\nBen\r\n");
    env.writeBytes("tokui.txt", before);
    TextFiles::Result appended;
    {
        // The 10 bytes already there plus 4 allow 14, but "Catherine\r\n" needs 21, so part of the
        // line could be written before the write fails.
        FileSizeLimit limit(before.size() + 4);
        appended = env.files->appendLine("tokui.txt", "Catherine");
    }
    QVERIFY(!appended.ok);
    QCOMPARE(appended.error, platform::fileFault("tokui.txt", EFBIG));
    QCOMPARE(env.readBytes("tokui.txt"), before);
}

void TestTextFilesFullDisk::failedRewriteLeavesFileUnchanged()
{
    TestEnvironment env;
    const QByteArray before("Ann\r\nBen\r\nCathy\r\n");
    env.writeBytes("hito.txt", before);
    const TextFiles::Lines read = env.files->readAll("hito.txt");
    TextFiles::Lines written;
    {
        // A limit of 4 bytes is below the 12 that "Ann" and "Cathy" with their line ends would
        // take in the rewritten file.
        FileSizeLimit limit(4);
        written = env.files->rewrite("hito.txt", read, {0, 2});
    }
    QVERIFY(!written.ok);
    QCOMPARE(written.error, platform::fileFault("hito.txt", EFBIG));
    QCOMPARE(env.readBytes("hito.txt"), before);
    // No temporary from the failed rewrite is left in the folder.
    QCOMPARE(env.dataDir().entryList(QDir::Files | QDir::Hidden), QStringList{"hito.txt"});
}

QTEST_MAIN(TestTextFilesFullDisk)
#include "tst_textfiles_fulldisk.moc"

#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using namespace platform;

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void livesInTheApplicationsIniFile();
    void savedValuesSurviveARestart();
    void emptyValueIsStoredNotDeleted();
    void deleteSectionRemovesOnlyThatSection();
    void unwritableStoreReportsFailure();
    void failedSaveIsRetriedOnceTheStoreRecovers();
};

void TestSettingsStore::livesInTheApplicationsIniFile()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", u"生ビール"_qs);
    QVERIFY(env.settings->save());
    const QString expected = env.configPath() + "/Rurodararezaro1/Rurodararezaro1.ini";
    QCOMPARE(env.settings->fileName(), expected);
    QVERIFY(QFile::exists(expected));
}

void TestSettingsStore::savedValuesSurviveARestart()
{
    TestEnvironment env;
    QCOMPARE(env.settings->read("save43", "myd1"), "");
    env.settings->write("save43", "myd1", u"ウーロン茶"_qs);
    env.settings->write("save43", "myd20", "2");
    env.settings->write("save1", "myd81", "8%");
    QVERIFY(env.settings->save());

    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save43", "myd1"), u"ウーロン茶"_qs);
    QCOMPARE(restarted->read("save43", "myd20"), "2");
    QCOMPARE(restarted->read("save1", "myd81"), "8%");
    QCOMPARE(restarted->read("save43", "myd2"), "");
}

void TestSettingsStore::emptyValueIsStoredNotDeleted()
{
    TestEnvironment env;
    env.settings->write("save41", "myd1", "");
    QVERIFY(env.settings->save());
    QSettings raw(env.settings->fileName(), QSettings::IniFormat);
    QVERIFY(raw.contains("save41/myd1"));
    QCOMPARE(raw.value("save41/myd1").toString(), "");
}

void TestSettingsStore::deleteSectionRemovesOnlyThatSection()
{
    TestEnvironment env;
    env.settings->write("save43", "myd1", "a");
    env.settings->write("save44", "myd1", "b");
    QVERIFY(env.settings->save());
    env.settings->deleteSection("save43");
    env.settings->deleteSection("save99"); // not there: nothing happens
    QVERIFY(env.settings->save());
    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save43", "myd1"), "");
    QCOMPARE(restarted->read("save44", "myd1"), "b");
}

void TestSettingsStore::unwritableStoreReportsFailure()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", "old");
    QVERIFY(env.settings->save());
    const QByteArray before = [&] {
        QFile f(env.settings->fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // A folder where the store's folder should be cannot be written even by root.
    const QString folder = env.configPath() + "/Rurodararezaro1";
    QVERIFY(QFile::rename(folder, folder + ".moved"));
    QVERIFY(QFile(env.configPath() + "/Rurodararezaro1").open(QIODevice::WriteOnly));
    SettingsStore blocked;
    blocked.write("save1", "myd1", "new");
    QVERIFY(!blocked.save());

    QFile::remove(folder);
    QVERIFY(QFile::rename(folder + ".moved", folder));
    QFile f(env.settings->fileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestSettingsStore::failedSaveIsRetriedOnceTheStoreRecovers()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", "old");
    QVERIFY(env.settings->save());

    const QString folder = env.configPath() + "/Rurodararezaro1";
    QVERIFY(QFile::rename(folder, folder + ".moved"));
    QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
    env.settings->write("save1", "myd1", "new");
    env.settings->write("save43", "myd2", u"枝豆"_qs);
    QVERIFY(!env.settings->save());
    QCOMPARE(env.settings->read("save1", "myd1"), "new");

    QVERIFY(QFile::remove(folder));
    QVERIFY(QFile::rename(folder + ".moved", folder));
    // The same store, once the folder is back: the earlier changes are not lost and the
    // failure is not remembered.
    QVERIFY(env.settings->save());
    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save1", "myd1"), "new");
    QCOMPARE(restarted->read("save43", "myd2"), u"枝豆"_qs);
}

QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"

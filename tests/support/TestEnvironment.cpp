/*
 * Makes a temporary folder with a config subfolder and points XDG_CONFIG_HOME at it. It then makes
 * that folder current and opens the settings store and text files there. The destructor drops the
 * store and returns to the folder of before. The temporary folder itself is removed after that,
 * with its member.
 */
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>

TestEnvironment::TestEnvironment()
    : m_previousDir(QDir::currentPath())
{
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    // The user's config folder, where the settings store lives.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configPath()));
    QDir::setCurrent(m_dir.path());
    settings = std::make_unique<platform::SettingsStore>();
    files = std::make_unique<platform::TextFiles>(QDir(m_dir.path()));
}

TestEnvironment::~TestEnvironment()
{
    // The store goes first, while the current folder is still the temporary one.
    settings.reset();
    QDir::setCurrent(m_previousDir);
}

void TestEnvironment::writeBytes(const QString &name, const QByteArray &bytes) const
{
    QFile file(dataPath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(name + ": " + file.errorString()));
    // A short write fails the test as well as a failed open.
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestEnvironment::readBytes(const QString &name) const
{
    QFile file(dataPath(name));
    // A missing file reads as an empty array, like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

std::unique_ptr<platform::SettingsStore> TestEnvironment::freshStore() const
{
    // A new store reads the same config folder, so it sees what the current one has saved.
    return std::make_unique<platform::SettingsStore>();
}

#pragma once

#include "platform/Services.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedMessageBox.h"
#include "support/SettableClock.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A fresh place for one test: a temporary folder that is the current directory and holds the
// config folder of the real settings store, with a scripted message box, a settable clock and
// a recording printer.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString dataPath(const QString &name) const { return m_dir.filePath(name); }
    QString configPath() const { return m_dir.filePath(QStringLiteral("config")); }
    QDir dataDir() const { return QDir(m_dir.path()); }

    // Raw file access for fixtures and checks, independent of the code under test. A fixture
    // that cannot be written fails the test here.
    void writeBytes(const QString &name, const QByteArray &bytes) const;
    QByteArray readBytes(const QString &name) const;

    // A settings store as a restart would open it.
    std::unique_ptr<platform::SettingsStore> freshStore() const;

    platform::ScriptedMessageBox messages;
    platform::SettableClock clock;
    platform::RecordingPrinter printer;
    std::unique_ptr<platform::SettingsStore> settings;
    std::unique_ptr<platform::TextFiles> files;

    platform::Services services() { return {*settings, *files, messages, clock, printer}; }

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QProcess;

namespace browser {

// The browser windows that "home" opens, each in a process of the browser program, so that
// the web engine never loads into the floor manager and a browser that crashes or hangs takes
// nothing of the night with it. A process ends by itself when its window is closed; those
// still running end with this object, and with the floor manager's process if it is killed.
class BrowserProcesses : public QObject
{
    Q_OBJECT
public:
    // The browser program writes this line on its standard output once its window is shown.
    static constexpr char kShownLine[] = "shown\n";

    // The browser program as installed and built: next to the running program.
    static QString defaultProgram();

    explicit BrowserProcesses(QObject *parent = nullptr);
    ~BrowserProcesses() override;

    QString program() const { return m_program; }
    void setProgram(const QString &program) { m_program = program; }

    // Starts one more browser window on the address and returns at once.
    void open(const QString &address);

    // The processes still running, for ending them and for tests.
    QList<qint64> processIds() const;

signals:
    // The browser program could not be started, or ended before its window was shown.
    void failedToStart();
    void windowShown(qint64 processId);

private:
    void end(QProcess *process);

    QString m_program;
};

} // namespace browser

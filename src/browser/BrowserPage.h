#pragma once

#include <QList>
#include <QPointer>
#include <QWebEnginePage>

#include <functional>
#include <optional>

class QDialog;

namespace browser {

// The page of one browser window, with what the engine would otherwise decide for the whole
// program.
//
// A page's alert, confirm and prompt, its question before it is left and its file chooser hold
// only their own window: all windows share one program, and a dialog modal to the program
// would take the keyboard from every window. While one is up, the window's contents take no
// input, and its close box still works (Qt's window modality would swallow that too): closing
// ends the dialog and answers every later one with "no" at once.
//
// The engine asks for each answer from inside its own work, and runs none of it, for any
// window, until it has the answer. So an alert, which needs none, is shown and not waited
// for: the page goes on at once. For the others it must wait: the other windows still take
// the keyboard and their close boxes, and a window closed meanwhile goes once the engine has
// its answer, since its page may be further down the stack.
//
// Local files: run by the administrator (root), the program opens no local address at all,
// since the engine would read any file of the system for whoever stands at the floor board;
// for anyone, a page follows no link to a local file. Either is refused with a page of the
// program's own under the address refused, as is an address that is not valid.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit BrowserPage(QWidget *view);
    ~BrowserPage() override;

    // Whether local addresses are refused, also typed ones: by default when the program runs
    // as the administrator.
    bool refusesLocalFiles() const { return m_refusesLocalFiles; }
    void setRefusesLocalFiles(bool refuse) { m_refusesLocalFiles = refuse; }
    static bool runByAdministrator();
    // What new pages start with; unset, whether the program runs as the administrator. For
    // the tests, which run as either.
    static void setLocalFilesRefusedByDefault(std::optional<bool> refused);

    // Whether the address (also inside view-source:) is a local file.
    static bool isLocalFile(const QUrl &address);

    // The page's dialogs open now, oldest first.
    QList<QDialog *> openDialogs() const;
    // True while a dialog of the page is up, or the engine still waits for its answer.
    bool inDialog() const { return m_open > 0; }
    // Closes the dialogs open and answers every later one at once, for a window that closes.
    void endDialogs();

    // Whether the engine waits for the answer to a page's dialog (confirm, prompt, the question
    // before a page is left, the file chooser), further down the stack. A window closed
    // meanwhile may not go before it has the answer.
    static bool engineWaits();
    // Runs the step on the context's thread once the engine waits no more (at once if it
    // does not), unless the context has gone by then.
    static void afterEngineWaits(QObject *context, std::function<void()> then);

    // The alerts kept for showing in turn while one is up; more are dropped.
    static constexpr int kMostWaitingAlerts = 20;

    // Shows the program's own page of a refused or broken address, under that address.
    void showOwnPage(const QUrl &address, const QString &heading, const QString &reason);
    // What the window shows for typed text that gives no valid address.
    void showInvalidAddress(const QString &typed);

    static QString invalidAddressHeading() { return QStringLiteral("アドレスが正しくありません"); }
    static QString localFileHeading() { return QStringLiteral("ローカル ファイルは開けません"); }

signals:
    // The first dialog has come up; the last has been answered and the page has gone on.
    void dialogStarted();
    void dialogsEnded();
    // A dialog of the page has come up, the first or one that follows.
    void dialogShown(QDialog *dialog);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    // Shows the dialog on the page's window and waits for its answer: the dialog's result,
    // Rejected where the window closed meanwhile. The dialog is deleted on the way out.
    int runDialog(QDialog *dialog);
    void showAlert(const QUrl &securityOrigin, const QString &msg);
    void dialogOpened(QDialog *dialog);
    void dialogClosed(QDialog *dialog);
    QWidget *window() const;
    void refuse(const QUrl &address, const QString &reason);

    QWidget *m_view;
    bool m_refusesLocalFiles;
    bool m_ending = false;
    int m_open = 0;
    QList<QPointer<QDialog>> m_dialogs;
    QPointer<QDialog> m_alert;
    struct Alert
    {
        QUrl origin;
        QString message;
    };
    QList<Alert> m_waitingAlerts;
};

} // namespace browser

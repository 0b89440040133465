#include "browser/BrowserPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <unistd.h>
#include <utility>
#include <vector>

namespace browser {

namespace {

std::optional<bool> localFilesRefusedByDefault;

// How many pages the engine waits on for a dialog's answer, one inside the other.
int waitingPages = 0;

std::vector<std::pair<QPointer<QObject>, std::function<void()>>> &afterWaits()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> steps;
    return steps;
}

const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("キャンセル");

// The engine asks before a page that wants it is left, in words of its own.
QString leaveQuestionOfEngine()
{
    return QCoreApplication::translate(
        "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

// A page of the program's own: what went wrong, the address concerned and why.
QString ownPage(const QString &heading, const QString &address, const QString &reason)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\"><h1 style=\"font-size: 1.4em\">%1</h1>"
                          "<p style=\"word-break: break-all\"><code>%2</code></p><p>%3</p></body></html>")
        .arg(heading.toHtmlEscaped(), address.toHtmlEscaped(), reason.toHtmlEscaped());
}

QString dialogTitle(const QUrl &origin)
{
    const QString from = origin.host().isEmpty() ? origin.toDisplayString() : origin.host();
    return from.isEmpty() ? QStringLiteral("ページからのメッセージ") : QStringLiteral("%1 からのメッセージ").arg(from);
}

} // namespace

BrowserPage::BrowserPage(QWidget *view)
    : QWebEnginePage(view)
    , m_view(view)
    , m_refusesLocalFiles(localFilesRefusedByDefault.value_or(runByAdministrator()))
{
}

BrowserPage::~BrowserPage()
{
    for (const QPointer<QDialog> &dialog : std::as_const(m_dialogs))
        delete dialog.data();
}

bool BrowserPage::runByAdministrator()
{
    return ::geteuid() == 0;
}

void BrowserPage::setLocalFilesRefusedByDefault(std::optional<bool> refused)
{
    localFilesRefusedByDefault = refused;
}

bool BrowserPage::isLocalFile(const QUrl &address)
{
    QUrl url = address;
    while (url.scheme() == QLatin1String("view-source"))
        url = QUrl(url.path());
    return url.isLocalFile() || url.scheme() == QLatin1String("file");
}

QWidget *BrowserPage::window() const
{
    return m_view->window();
}

QList<QDialog *> BrowserPage::openDialogs() const
{
    QList<QDialog *> open;
    for (const QPointer<QDialog> &dialog : m_dialogs) {
        if (dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

void BrowserPage::endDialogs()
{
    m_ending = true;
    m_waitingAlerts.clear();
    for (const QPointer<QDialog> &dialog : std::as_const(m_dialogs)) {
        if (dialog)
            dialog->reject();
    }
}

bool BrowserPage::engineWaits()
{
    return waitingPages > 0;
}

void BrowserPage::afterEngineWaits(QObject *context, std::function<void()> then)
{
    if (!engineWaits()) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        return;
    }
    afterWaits().emplace_back(context, std::move(then));
}

void BrowserPage::dialogOpened(QDialog *dialog)
{
    // Not modal in Qt's sense: that would keep the window's close box from the user while a
    // page puts up one dialog after another. The window takes no input instead.
    dialog->setWindowModality(Qt::NonModal);
    m_dialogs << dialog;
    if (m_open++ == 0)
        emit dialogStarted();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    emit dialogShown(dialog);
}

void BrowserPage::dialogClosed(QDialog *dialog)
{
    m_dialogs.removeAll(dialog);
    m_dialogs.removeAll(nullptr);
    if (--m_open == 0)
        emit dialogsEnded();
}

int BrowserPage::runDialog(QDialog *dialog)
{
    if (m_ending) {
        delete dialog;
        return QDialog::Rejected;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const QPointer<QDialog> guard(dialog);

    // The engine waits for the answer before the page goes on, in a loop of ours. It runs
    // none of its own work meanwhile, for any window: the other windows take the keyboard and
    // their close boxes, and their pages go on once the answer is given.
    ++waitingPages;
    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialogOpened(dialog);
    if (dialog->isVisible())
        loop.exec(QEventLoop::DialogExec);

    const int result = guard && !m_ending ? guard->result() : int(QDialog::Rejected);
    delete guard.data();
    dialogClosed(guard);
    if (--waitingPages == 0) {
        // Windows closed meanwhile go now: none of their pages is further down the stack.
        std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
        waiting.swap(afterWaits());
        for (auto &[context, then] : waiting) {
            if (context)
                QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        }
    }
    return result;
}

void BrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    // Shown, not waited for: while the engine waits for an answer, no page of the program goes
    // on. The page goes on at once; alerts that come while one is up follow it in turn.
    if (m_ending)
        return;
    if (m_alert) {
        if (m_waitingAlerts.size() < kMostWaitingAlerts)
            m_waitingAlerts.append({securityOrigin, msg});
        return;
    }
    showAlert(securityOrigin, msg);
}

void BrowserPage::showAlert(const QUrl &securityOrigin, const QString &msg)
{
    auto *box = new QMessageBox(QMessageBox::Information, dialogTitle(securityOrigin), msg, QMessageBox::Ok, window());
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(kOk);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = box;
    connect(box, &QDialog::finished, this, [this, box] {
        m_alert = nullptr;
        if (!m_ending && !m_waitingAlerts.isEmpty()) {
            const auto [origin, message] = m_waitingAlerts.takeFirst();
            showAlert(origin, message);
        }
        dialogClosed(box);
    });
    dialogOpened(box);
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    const bool leaving = msg == leaveQuestionOfEngine();
    auto *box = new QMessageBox(
        QMessageBox::Question, dialogTitle(securityOrigin),
        leaving ? QStringLiteral("このページを離れますか? 入力した内容は失われることがあります。") : msg,
        QMessageBox::Ok | QMessageBox::Cancel, window());
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(kOk);
    box->button(QMessageBox::Cancel)->setText(kCancel);
    // A message box ends with the button pressed.
    return runDialog(box) == QMessageBox::Ok;
}

bool BrowserPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                   QString *result)
{
    auto *input = new QInputDialog(window());
    input->setWindowTitle(dialogTitle(securityOrigin));
    input->setLabelText(msg);
    input->setTextValue(defaultValue);
    input->setOkButtonText(kOk);
    input->setCancelButtonText(kCancel);
    // The answer is read before the dialog goes.
    QString answer;
    connect(input, &QInputDialog::textValueSelected, this, [&answer](const QString &text) { answer = text; });
    const bool accepted = runDialog(input) == QDialog::Accepted;
    if (accepted && result)
        *result = answer;
    return accepted;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                     const QStringList &acceptedMimeTypes)
{
    auto *chooser = new QFileDialog(window());
    // The desktop's own chooser would be modal as it likes; Qt's holds only this window.
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    switch (mode) {
    case FileSelectOpen:
        chooser->setFileMode(QFileDialog::ExistingFile);
        break;
    case FileSelectOpenMultiple:
        chooser->setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileSelectUploadFolder:
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileSelectSave:
        chooser->setAcceptMode(QFileDialog::AcceptSave);
        break;
    }
    if (!oldFiles.isEmpty())
        chooser->selectFile(oldFiles.first());
    if (!acceptedMimeTypes.isEmpty() && mode != FileSelectUploadFolder) {
        // Types the engine gives as extensions (".csv") are no MIME types.
        QStringList types;
        for (const QString &type : acceptedMimeTypes) {
            if (type.contains(u'/'))
                types << type;
        }
        if (!types.isEmpty())
            chooser->setMimeTypeFilters(types);
    }
    QStringList chosen;
    connect(chooser, &QFileDialog::filesSelected, this, [&chosen](const QStringList &files) { chosen = files; });
    if (runDialog(chooser) != QDialog::Accepted)
        return {};
    return chosen;
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isLocalFile(url))
        return true;
    if (m_refusesLocalFiles) {
        if (isMainFrame) {
            refuse(url, QStringLiteral("このプログラムは管理者 (root) の権限で動いているため、"
                                       "ローカル ファイル (file:) のアドレスは開きません。"
                                       "システムのどのファイルでも読めてしまうからです。"));
        }
        return false;
    }
    // A page follows no link to a local file; typed, from the list, back, forward and reload
    // are the user's own.
    if (isMainFrame && type != NavigationTypeTyped && type != NavigationTypeBackForward
        && type != NavigationTypeReload) {
        refuse(url, QStringLiteral("ページの中のリンクからは、ローカル ファイルを開きません。"
                                   "開くときは、アドレスをアドレス欄に入力してください。"));
        return false;
    }
    return true;
}

void BrowserPage::refuse(const QUrl &address, const QString &reason)
{
    // Not from inside the engine's question: the page is shown on the next turn.
    QTimer::singleShot(0, this, [this, address, reason] { showOwnPage(address, localFileHeading(), reason); });
}

void BrowserPage::showOwnPage(const QUrl &address, const QString &heading, const QString &reason)
{
    setHtml(ownPage(heading, address.toString(), reason), address);
}

void BrowserPage::showInvalidAddress(const QString &typed)
{
    // No address to show it under: the empty page's.
    setHtml(ownPage(invalidAddressHeading(), typed, QStringLiteral("入力したアドレスを確かめてください。")),
            QUrl(QStringLiteral("about:blank")));
}

} // namespace browser

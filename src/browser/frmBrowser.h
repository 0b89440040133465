#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QToolBar;

namespace platform {
class ComboBox;
class Timer;
} // namespace platform

namespace browser {

class WebBrowser;

// A small web browser: a toolbar, an address box whose list is the window's history (most
// recently reached address first, each address once) and the engine below. The caption
// shows the page title, or "作業中..." while a load started from the window runs.
//
// Each window is independent: it reads nothing of the rest of the program but its start
// address, stores nothing, and deletes itself with everything it loaded when it is closed.
class frmBrowser : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBusyPollMilliseconds = 5;

    frmBrowser();

    // Set by the opener before the first show; the load reads it once.
    QString StartingAddress;

    // Runs the load on the first call, which shows the window and starts the navigation.
    void showForm();

    static QString busyCaption() { return QStringLiteral("作業中..."); }

    // The toolbar's images ship with the program ("back", "forward", "stop", "refresh",
    // "home", "search"): the same on any desktop, whatever its icon theme.
    static QString toolbarImage(const QString &name);

    // Controls.
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *toolButton(const QString &key) const;
    QWidget *addressPanel() const { return m_addressPanel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    platform::ComboBox *addressBox() const { return m_addressBox; }
    WebBrowser *webBrowser() const { return m_browser; }
    platform::Timer *busyPoll() const { return m_busyPoll; }

    // The address history, top first.
    QStringList history() const;

    // Handlers.
    void brwWebBrowser_DownloadComplete();
    void brwWebBrowser_NavigateComplete2();
    void cboAddress_Click();
    void cboAddress_KeyPress(int keyAscii);
    void timTimer_Timer();
    void tbToolBar_ButtonClick(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void buildToolBar();
    void buildAddressPanel();
    void setBusyPoll(bool on);
    // The poll for a load the window asks for, with the address box's text as it was asked.
    void startBusyPoll();
    // The title of the page on display in the caption, its address in the box.
    void showPageOnDisplay();
    // The window's contents take input, or not while the page shows a dialog.
    void setContentsEnabled(bool enabled);

    QToolBar *m_toolBar = nullptr;
    QWidget *m_addressPanel = nullptr;
    QLabel *m_addressLabel = nullptr;
    platform::ComboBox *m_addressBox = nullptr;
    WebBrowser *m_browser = nullptr;
    platform::Timer *m_busyPoll = nullptr;
    QString m_askedWith;
    bool m_loaded = false;
    // The window state asked for before the first show, until the window manager has said
    // what it gave.
    std::optional<Qt::WindowStates> m_stateToConfirm;
};

} // namespace browser

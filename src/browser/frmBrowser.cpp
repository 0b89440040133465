#include "browser/frmBrowser.h"

#include "browser/BrowserPage.h"
#include "browser/WebBrowser.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/Timer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QToolBar>

#include <utility>

namespace browser {

using platform::twips;

namespace {

// Places and sizes in twips.
constexpr int kClientWidth = 6540;
constexpr int kClientHeight = 5025;
constexpr int kToolBarHeight = 540;
constexpr int kPanelTop = kToolBarHeight;
constexpr int kPanelHeight = 675;
constexpr int kLabelLeft = 45;
constexpr int kLabelTop = 60;
constexpr int kLabelWidth = 3075;
constexpr int kLabelHeight = 255;
constexpr int kBoxLeft = 50;
constexpr int kBoxTop = kLabelTop + kLabelHeight + 15;
constexpr int kBoxHeight = 300;
constexpr int kBrowserLeft = 50;
constexpr int kBrowserTop = 1215;
constexpr int kMargin = 100;
// The states of the window's size, apart from whether it is the active one.
constexpr Qt::WindowStates kSizeStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

QString frmBrowser::toolbarImage(const QString &name)
{
    return QStringLiteral(":/browser/toolbar/%1.png").arg(name);
}

frmBrowser::frmBrowser()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmBrowser"));
    // Closing ends the window and its page for good: nobody else holds on to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Windows still open when the program ends go first, before the web engine shuts down.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
    resize(twips(kClientWidth), twips(kClientHeight));

    buildToolBar();
    buildAddressPanel();

    m_browser = new WebBrowser(QStringLiteral("brwWebBrowser"), this);
    m_browser->move(twips(kBrowserLeft), twips(kBrowserTop));
    connect(m_browser, &WebBrowser::navigateComplete, this, &frmBrowser::brwWebBrowser_NavigateComplete2);
    connect(m_browser, &WebBrowser::downloadComplete, this, &frmBrowser::brwWebBrowser_DownloadComplete);

    m_busyPoll = new platform::Timer(QStringLiteral("timTimer"), this);
    connect(m_busyPoll, &platform::Timer::tick, this, &frmBrowser::timTimer_Timer);
    // A page may name itself only after its load has been reported, and the engine changes the
    // title of the page on display as a load starts and ends. While the busy poll runs it puts
    // the title up itself at the end.
    connect(m_browser, &QWebEngineView::titleChanged, this, [this] {
        if (m_busyPoll->interval() == 0)
            setWindowTitle(m_browser->locationName());
    });

    // A page's dialog holds this window only; the others go on working.
    connect(m_browser->browserPage(), &BrowserPage::dialogStarted, this, [this] { setContentsEnabled(false); });
    connect(m_browser->browserPage(), &BrowserPage::dialogsEnded, this, [this] { setContentsEnabled(true); });

    QWidget::setTabOrder(m_browser, m_addressBox);
    QWidget::setTabOrder(m_addressBox, m_toolBar);
}

void frmBrowser::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    struct Button
    {
        const char *key;
        const char16_t *toolTip;
        const char *image;
    };
    static constexpr Button buttons[] = {
        {"Back", u"戻る", "back"},         {"Forward", u"進む", "forward"}, {"Stop", u"中止", "stop"},
        {"Refresh", u"再表示", "refresh"}, {"Home", u"ﾎｰﾑ", "home"},        {"Search", u"検索", "search"},
    };
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *action = m_toolBar->addAction(QIcon(toolbarImage(QString::fromLatin1(b.image))), QString());
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf16(b.toolTip));
        m_toolBar->widgetForAction(action)->setObjectName(key);
    }
    connect(m_toolBar, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbToolBar_ButtonClick(action->objectName()); });
}

void frmBrowser::buildAddressPanel()
{
    m_addressPanel = new QWidget(this);
    m_addressPanel->setObjectName(QStringLiteral("picAddress"));

    m_addressBox = new platform::ComboBox(QStringLiteral("cboAddress"), m_addressPanel);
    m_addressBox->setGeometry(platform::twipsRect(kBoxLeft, kBoxTop, kClientWidth - 2 * kBoxLeft, kBoxHeight));
    m_addressBox->setMaxVisibleItems(16);
    // A Qt combo box also takes Enter, and the focus leaving it, as a choice of the list entry
    // that matches the text. Here a choice navigates, so only a real choice from the list may
    // count as one; Enter navigates by itself.
    disconnect(m_addressBox->lineEdit(), &QLineEdit::editingFinished, m_addressBox, nullptr);
    connect(m_addressBox, &QComboBox::activated, this, &frmBrowser::cboAddress_Click);
    connect(m_addressBox, &platform::ComboBox::keyPressed, this,
            [this](int key) { cboAddress_KeyPress(key == Qt::Key_Return || key == Qt::Key_Enter ? '\r' : key); });

    auto *label = new platform::Label(QStringLiteral("lblAddress"), m_addressPanel);
    label->setGeometry(platform::twipsRect(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight));
    label->setCaption(QStringLiteral("ｱﾄﾞﾚｽ(&A):"));
    label->setBuddy(m_addressBox);
    m_addressLabel = label;
}

QAction *frmBrowser::toolButton(const QString &key) const
{
    return m_toolBar->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

QStringList frmBrowser::history() const
{
    QStringList entries;
    for (int i = 0; i < m_addressBox->count(); ++i)
        entries << m_addressBox->itemText(i);
    return entries;
}

void frmBrowser::showForm()
{
    if (m_loaded) {
        show();
        return;
    }
    m_loaded = true;
    m_stateToConfirm = windowState() & kSizeStates;
    Form_Load();
}

void frmBrowser::setBusyPoll(bool on)
{
    m_busyPoll->setInterval(on ? kBusyPollMilliseconds : 0);
}

void frmBrowser::Form_Load()
{
    show();
    m_toolBar->update();
    Form_Resize();
    if (StartingAddress.isEmpty())
        return;
    m_addressBox->setText(StartingAddress);
    m_addressBox->addItem(m_addressBox->text());
    startBusyPoll();
    m_browser->navigate(StartingAddress);
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    // The toolbar and the address panel are docked at the top, across the whole width.
    m_toolBar->setGeometry(0, 0, width(), twips(kToolBarHeight));
    m_addressPanel->setGeometry(0, twips(kPanelTop), width(), twips(kPanelHeight));
    Form_Resize();
    QWidget::resizeEvent(event);
}

void frmBrowser::changeEvent(QEvent *event)
{
    // A window manager may take the window in without the state asked for before it showed
    // (openbox does so here, and a window shown first and maximised after may go unnoticed
    // by one that has not taken it in yet). Its first word on the state comes once it has the
    // window: a request then is heard. From there on the state is the user's.
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() && m_stateToConfirm) {
        const Qt::WindowStates asked = *std::exchange(m_stateToConfirm, std::nullopt);
        if ((windowState() & kSizeStates) != asked) {
            QMetaObject::invokeMethod(
                this, [this, asked] { setWindowState(asked); }, Qt::QueuedConnection);
        }
    }
    QWidget::changeEvent(event);
}

void frmBrowser::closeEvent(QCloseEvent *event)
{
    // The page's dialogs end with the window, and a page asking anything more gets "no".
    m_browser->browserPage()->endDialogs();
    if (BrowserPage::engineWaits() && testAttribute(Qt::WA_DeleteOnClose)) {
        // The engine is inside a page's dialog further down the stack, maybe this window's:
        // the window hides now and goes once the engine has had its answer.
        setAttribute(Qt::WA_DeleteOnClose, false);
        BrowserPage::afterEngineWaits(this, [this] { delete this; });
    }
    QWidget::closeEvent(event);
}

void frmBrowser::setContentsEnabled(bool enabled)
{
    m_toolBar->setEnabled(enabled);
    m_addressPanel->setEnabled(enabled);
    m_browser->setEnabled(enabled);
}

void frmBrowser::Form_Resize()
{
    const int w = width() * platform::kTwipsPerPixel;
    const int h = height() * platform::kTwipsPerPixel;
    // A size that cannot be (a window shrunk below its margins) leaves the control as it is.
    const int innerWidth = w - kMargin;
    if (innerWidth >= 0) {
        m_addressBox->resize(twips(innerWidth), m_addressBox->height());
        m_browser->resize(twips(innerWidth), m_browser->height());
    }
    const int browserHeight = h - (kPanelTop + kPanelHeight) - kMargin;
    if (browserHeight >= 0)
        m_browser->resize(m_browser->width(), twips(browserHeight));
}

void frmBrowser::timTimer_Timer()
{
    if (m_browser->isBusy()) {
        setWindowTitle(busyCaption());
        return;
    }
    setBusyPoll(false);
    showPageOnDisplay();
}

void frmBrowser::startBusyPoll()
{
    m_askedWith = m_addressBox->text();
    setBusyPoll(true);
}

void frmBrowser::showPageOnDisplay()
{
    setWindowTitle(m_browser->locationName());
    // The engine reports no new address for the page already on display, nor for an address
    // it drops; the box shows the page all the same, unless the user has typed since.
    if (m_addressBox->text() == m_askedWith)
        m_addressBox->setText(m_browser->locationUrl());
}

void frmBrowser::cboAddress_Click()
{
    startBusyPoll();
    m_browser->navigate(m_addressBox->text());
}

void frmBrowser::cboAddress_KeyPress(int keyAscii)
{
    if (keyAscii == '\r')
        cboAddress_Click();
}

void frmBrowser::brwWebBrowser_NavigateComplete2()
{
    setWindowTitle(m_browser->locationName());
    // The address on display moves to the top, never doubled. Choosing entry 0 below does not
    // count as the user's choice, so it starts no navigation of its own.
    const QString address = m_browser->locationUrl();
    const int found = m_addressBox->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        m_addressBox->removeItem(found);
    m_addressBox->insertItem(0, address);
    m_addressBox->setCurrentIndex(0);
}

void frmBrowser::brwWebBrowser_DownloadComplete()
{
    setWindowTitle(m_browser->locationName());
}

void frmBrowser::tbToolBar_ButtonClick(const QString &key)
{
    startBusyPoll();
    if (key == QLatin1String("Back")) {
        m_browser->goBack();
    } else if (key == QLatin1String("Forward")) {
        m_browser->goForward();
    } else if (key == QLatin1String("Refresh")) {
        m_browser->refresh();
    } else if (key == QLatin1String("Home")) {
        m_browser->goHome();
    } else if (key == QLatin1String("Search")) {
        m_browser->goSearch();
    } else if (key == QLatin1String("Stop")) {
        setBusyPoll(false);
        m_browser->stopLoading();
        showPageOnDisplay();
    }
}

} // namespace browser

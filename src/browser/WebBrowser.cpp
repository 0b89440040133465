#include "browser/WebBrowser.h"

#include "browser/BrowserPage.h"
#include "browser/StartPage.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <csignal>
#include <utility>

namespace browser {

namespace {

// How often the renderer is asked while a load runs.
constexpr std::chrono::milliseconds kCheckInterval{500};

} // namespace

WebBrowser::WebBrowser(const QString &name, QWidget *parent)
    : QWebEngineView(parent)
    , m_page(new BrowserPage(this))
    , m_homePage(startPageAddress())
    , m_searchPage(QStringLiteral("https://www.google.co.jp/"))
{
    setObjectName(name);
    setPage(m_page);
    // A local page has no business reading other local files, which the engine allows it by
    // default.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);

    // Anything the engine reports answers a request, and shows that its renderer is alive.
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        engineReported();
        m_checkTimer.start();
    });
    connect(this, &QWebEngineView::loadProgress, this, &WebBrowser::engineReported);
    connect(this, &QWebEngineView::urlChanged, this, [this] {
        engineReported();
        emit navigateComplete();
    });
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        engineReported();
        emit downloadComplete();
    });
    connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &loading) {
        if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            m_loadingUrl = loading.url();
    });
    // A renderer that crashed or was ended ends its load with it; the next load starts a new
    // one. A load that a hung renderer held up is tried once more, on the fresh renderer.
    connect(page(), &QWebEnginePage::renderProcessTerminated, this, [this] {
        engineReported();
        emit downloadComplete();
        if (std::exchange(m_endedHung, false) && !m_loadingUrl.isEmpty() && m_loadingUrl != m_triedAgain) {
            QTimer::singleShot(0, this, [this, url = m_loadingUrl] {
                load(url);
                m_triedAgain = url;
            });
        }
    });
    connect(page(), &QWebEnginePage::renderProcessPidChanged, this, &WebBrowser::engineReported);

    m_checkTimer.setInterval(kCheckInterval);
    connect(&m_checkTimer, &QTimer::timeout, this, &WebBrowser::checkRenderer);
}

WebBrowser::~WebBrowser() = default;

QUrl WebBrowser::addressOf(const QString &typed)
{
    // An address that names its scheme is taken as written, even a broken one, for the engine
    // to judge: read as text typed by hand, "http://a b/" would become an address on a host
    // named "http".
    const QUrl written(typed.trimmed(), QUrl::TolerantMode);
    if (!written.isValid() && !written.scheme().isEmpty())
        return written;
    return QUrl::fromUserInput(typed);
}

bool WebBrowser::isBusy() const
{
    return page()->isLoading() || (m_requestOpen && !m_request.hasExpired());
}

void WebBrowser::requested()
{
    m_requestOpen = true;
    m_request.setRemainingTime(kRequestGrace);
    m_triedAgain.clear();
    m_checkTimer.start();
}

void WebBrowser::engineReported()
{
    m_requestOpen = false;
    // A question still open is no sign of a hang any more.
    m_check->answered = m_check->asked;
}

void WebBrowser::checkRenderer()
{
    if (!isBusy()) {
        m_checkTimer.stop();
        return;
    }
    RendererCheck &check = *m_check;
    // A renderer waits for the answer to its page's dialog: no hang, however long it takes.
    if (m_page->inDialog()) {
        check.answered = check.asked;
        return;
    }
    if (check.answered != check.asked) {
        if (check.deadline.hasExpired() && check.pid == page()->renderProcessPid()) {
            // Hung: ended, it counts as crashed, and the engine starts a fresh one.
            m_endedHung = true;
            ::kill(pid_t(check.pid), SIGKILL);
            check.answered = check.asked;
        }
        return;
    }
    check.pid = page()->renderProcessPid();
    if (check.pid <= 0)
        return;
    const quint64 question = ++check.asked;
    check.deadline.setRemainingTime(m_hangBound);
    page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [weak = std::weak_ptr<RendererCheck>(m_check), question](const QVariant &) {
                              if (const std::shared_ptr<RendererCheck> c = weak.lock(); c && c->asked == question)
                                  c->answered = question;
                          });
}

void WebBrowser::load(const QUrl &url)
{
    requested();
    QWebEngineView::load(url);
}

void WebBrowser::navigate(const QString &address)
{
    const QUrl url = addressOf(address);
    if (!url.isValid()) {
        // The engine would show an empty page without a word.
        requested();
        m_page->showInvalidAddress(address);
        return;
    }
    load(url);
}

void WebBrowser::goBack()
{
    if (!history()->canGoBack())
        return;
    requested();
    back();
}

void WebBrowser::goForward()
{
    if (!history()->canGoForward())
        return;
    requested();
    forward();
}

void WebBrowser::goHome()
{
    load(m_homePage);
}

void WebBrowser::goSearch()
{
    load(m_searchPage);
}

void WebBrowser::refresh()
{
    if (url().isEmpty())
        return;
    requested();
    reload();
}

void WebBrowser::stopLoading()
{
    m_requestOpen = false;
    stop();
}

} // namespace browser

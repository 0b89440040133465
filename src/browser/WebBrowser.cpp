#include "browser/WebBrowser.h"

#include "browser/StartPage.h"

#include <QWebEngineHistory>

namespace browser {

WebBrowser::WebBrowser(const QString &name, QWidget *parent)
    : QWebEngineView(parent)
    , m_homePage(startPageAddress())
    , m_searchPage(QStringLiteral("https://www.google.co.jp/"))
{
    setObjectName(name);
    // Any answer of the engine means it has taken the request over; from then on its own
    // load state tells whether it is busy.
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_requested = false;
        m_loading = true;
    });
    connect(this, &QWebEngineView::urlChanged, this, [this] {
        m_requested = false;
        emit navigateComplete();
    });
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        m_requested = false;
        m_loading = false;
        emit downloadComplete();
    });
}

void WebBrowser::load(const QUrl &url)
{
    // A script address runs in the page on display and starts no load.
    m_requested = url.scheme() != QLatin1String("javascript");
    QWebEngineView::load(url);
}

void WebBrowser::navigate(const QString &address)
{
    load(QUrl::fromUserInput(address));
}

void WebBrowser::goBack()
{
    if (!history()->canGoBack())
        return;
    m_requested = true;
    back();
}

void WebBrowser::goForward()
{
    if (!history()->canGoForward())
        return;
    m_requested = true;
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
    m_requested = true;
    reload();
}

void WebBrowser::stopLoading()
{
    m_requested = false;
    stop();
}

} // namespace browser

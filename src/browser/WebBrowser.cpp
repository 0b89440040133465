#include "browser/WebBrowser.h"

#include "browser/StartPage.h"

#include <QRegularExpression>
#include <QWebEngineHistory>

namespace browser {

namespace {

// Schemes whose addresses name a host.
bool namesHost(const QString &scheme)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"),
                                        QStringLiteral("wss"),  QStringLiteral("ftp"),   QStringLiteral("chrome")};
    return schemes.contains(scheme);
}

// Whether the engine starts a load for the address. It drops without a word an address that
// it cannot read, one of a scheme that names a host but without a host ("http://",
// "chrome://"), and a script address, which runs in the page on display.
bool startsLoad(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty() || url.scheme() == QLatin1String("javascript"))
        return false;
    if (!namesHost(url.scheme()))
        return true;
    // The engine reads the host after any number of slashes, up to the path, query or
    // fragment, and past the user's name and before the port.
    QString authority = url.toString(QUrl::RemoveScheme);
    while (authority.startsWith(u'/') || authority.startsWith(u'\\'))
        authority.remove(0, 1);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#\\\\]")));
    if (end >= 0)
        authority.truncate(end);
    authority.remove(0, authority.lastIndexOf(u'@') + 1);
    const qsizetype port = authority.lastIndexOf(u':');
    if (port >= 0 && !authority.endsWith(u']'))
        authority.truncate(port);
    return !authority.isEmpty();
}

} // namespace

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
    // Busy only while a load is to come: the engine says nothing about an address it drops.
    m_requested = startsLoad(url);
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

#pragma once

#include <QUrl>
#include <QWebEngineView>

namespace browser {

// The web engine as the browser window drives it: navigation by address text, back and
// forward through the engine's own history, the home and search pages, reload and stop,
// whether a load is under way, and the two notifications the window listens to.
class WebBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    WebBrowser(const QString &name, QWidget *parent);

    // Starts loading what the user typed (a full address, a host name or a local path) and
    // returns at once. Text that makes no address leaves the engine on a blank page.
    void navigate(const QString &address);
    void goBack();
    void goForward();
    void goHome();
    void goSearch();
    void refresh();
    void stopLoading();

    // True from the moment a load is asked for until the engine has finished it. The
    // engine reports the start of a load only a little later; a poll that looked in between
    // would otherwise take the window for idle and miss the whole load.
    bool isBusy() const { return m_requested || m_loading; }

    QString locationName() const { return title(); }
    QString locationUrl() const { return url().toString(); }

    QUrl homePage() const { return m_homePage; }
    void setHomePage(const QUrl &page) { m_homePage = page; }
    QUrl searchPage() const { return m_searchPage; }
    void setSearchPage(const QUrl &page) { m_searchPage = page; }

signals:
    // The page on display has a new address (a new document, or a move inside the page).
    void navigateComplete();
    // A load has ended: finished, failed or stopped.
    void downloadComplete();

private:
    void load(const QUrl &url);

    QUrl m_homePage;
    QUrl m_searchPage;
    bool m_requested = false;
    bool m_loading = false;
};

} // namespace browser

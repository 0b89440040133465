#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <chrono>
#include <memory>

namespace browser {

class BrowserPage;

// The web engine as the browser window drives it: navigation by address text, back and
// forward through the engine's own history, the home and search pages, reload and stop,
// whether a load is under way, and the two notifications the window listens to.
//
// Whether a load is under way is what the engine reports. A renderer that hangs keeps the
// engine loading for good, and every later load with it: one that answers nothing while a
// load runs is ended, as a crashed one, after which the next load starts a fresh renderer.
class WebBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    // How long a request counts as a load under way before the engine has taken it up. The
    // engine takes some requests up only a moment later, on its own turn of the event loop,
    // and drops others without a word; this bounds the busy time of one it drops.
    static constexpr std::chrono::milliseconds kRequestGrace{500};
    // How long a renderer may leave the window's question unanswered, while a load runs and
    // the engine reports nothing, before it counts as hung.
    static constexpr std::chrono::milliseconds kDefaultHangBound{10000};

    WebBrowser(const QString &name, QWidget *parent);
    ~WebBrowser() override;

    // What the user typed as an address: a full address, a host name or a local path.
    static QUrl addressOf(const QString &typed);

    // Starts loading what the user typed and returns at once.
    void navigate(const QString &address);
    void goBack();
    void goForward();
    void goHome();
    void goSearch();
    void refresh();
    void stopLoading();

    // True while the engine loads, and while a request it has not yet answered is new.
    bool isBusy() const;

    QString locationName() const { return title(); }
    QString locationUrl() const { return url().toString(); }

    BrowserPage *browserPage() const { return m_page; }

    QUrl homePage() const { return m_homePage; }
    void setHomePage(const QUrl &page) { m_homePage = page; }
    QUrl searchPage() const { return m_searchPage; }
    void setSearchPage(const QUrl &page) { m_searchPage = page; }

    std::chrono::milliseconds hangBound() const { return m_hangBound; }
    void setHangBound(std::chrono::milliseconds bound) { m_hangBound = bound; }

signals:
    // The page on display has a new address (a new document, or a move inside the page).
    void navigateComplete();
    // A load has ended: finished, failed, stopped, or ended with its renderer.
    void downloadComplete();

private:
    void load(const QUrl &url);
    void requested();
    void engineReported();
    void checkRenderer();

    BrowserPage *m_page;
    QUrl m_homePage;
    QUrl m_searchPage;
    QDeadlineTimer m_request{QDeadlineTimer::Forever};
    bool m_requestOpen = false;

    // The question put to the renderer while a load runs; answers come back through the
    // engine, possibly only when the page is destroyed, after this object.
    struct RendererCheck
    {
        quint64 asked = 0;
        quint64 answered = 0;
        qint64 pid = 0;
        QDeadlineTimer deadline;
    };
    std::shared_ptr<RendererCheck> m_check = std::make_shared<RendererCheck>();
    QTimer m_checkTimer;
    std::chrono::milliseconds m_hangBound = kDefaultHangBound;
    bool m_endedHung = false;
    // The address of the load under way, and of the one tried once more after a hang.
    QUrl m_loadingUrl;
    QUrl m_triedAgain;
};

} // namespace browser

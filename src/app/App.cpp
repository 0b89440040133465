#include "app/App.h"

#include "browser/EngineStart.h"
#include "browser/StartPage.h"
#include "browser/frmBrowser.h"
#include "floor/Form1.h"
#include "platform/MessageBox.h"

namespace app {

App::App(platform::Services services)
    : m_services(services)
{
}

App::~App()
{
    delete m_form1;
}

bool App::start()
{
    m_form1 = new floor_board::Form1(m_services, this);
    m_form1->showForm();
    return m_form1->startUpError().isEmpty();
}

void App::openBrowser()
{
    if (!browser::webEngineCanStart()) {
        m_services.messages.inform(QStringLiteral("管理者(root)の権限で実行中のため、ブラウザーを開けません。"));
        return;
    }
    // The window lives on by itself and deletes itself when closed; no reference is kept.
    auto *window = new browser::frmBrowser;
    window->StartingAddress = browser::startPageAddress();
    window->showForm();
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace app

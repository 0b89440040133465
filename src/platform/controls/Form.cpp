#include "platform/controls/Form.h"

#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UserInput.h"
#include "platform/desktop/WindowFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace platform {

namespace {

// Which window had the focus before the one being activated. The application announces a
// new focus window only after it has sent the activation events, so while a window handles
// its activation this still names the window the user came from: one of ours, or none when
// the user comes from another application.
class FocusHistory : public QObject
{
public:
    explicit FocusHistory(QObject *parent)
        : QObject(parent)
        , m_previous(QGuiApplication::focusWindow())
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) { m_previous = window; });
    }

    bool cameFromOwnWindow() const { return !m_previous.isNull(); }

private:
    QPointer<QWindow> m_previous;
};

FocusHistory &focusHistory()
{
    static QPointer<FocusHistory> history;
    if (!history)
        history = new FocusHistory(qGuiApp);
    return *history;
}

// Clicks and keys that the window system queued for a screen while the program was busy (a
// slow save, a loaded machine) arrive after the handler that hid or closed the screen, and
// would run its handlers once more: open one more screen, or act for a screen that is gone.
// A screen takes input only while it is shown and not closed.
class InputGate : public QObject
{
public:
    explicit InputGate(QObject *parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event) || !watched->isWidgetType())
            return false;
        const auto *form = qobject_cast<const Form *>(static_cast<QWidget *>(watched)->window());
        if (!form || form->takesInput())
            return false;
        dropUserInput(event);
        return true;
    }
};

void installInputGate()
{
    static QPointer<InputGate> gate;
    if (!gate)
        gate = new InputGate(qGuiApp);
}

} // namespace

Form::Form(const QString &name, int clientWidthTwips, int clientHeightTwips)
    : QWidget(nullptr)
{
    setObjectName(name);
    setFixedSize(twips(clientWidthTwips), twips(clientHeightTwips));
    setCloseBox(false);
    focusHistory(); // in place before any window of ours is activated
    installInputGate();
}

void Form::setCloseBox(bool offered)
{
    m_closeBox = offered;
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (offered)
        flags |= Qt::WindowCloseButtonHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

Label *Form::addLabel(int n, const QRect &geometry)
{
    auto *label = new Label(QStringLiteral("Label%1").arg(n), this);
    label->setGeometry(geometry);
    return m_labels.put(n, label);
}

CommandButton *Form::addCommand(int n, const QString &caption, const QRect &geometry)
{
    auto *button = new CommandButton(QStringLiteral("Command%1").arg(n), caption, this);
    button->setGeometry(geometry);
    return m_commands.put(n, button);
}

TextBox *Form::addText(int n, const QRect &geometry)
{
    auto *box = new TextBox(QStringLiteral("Text%1").arg(n), this);
    box->setGeometry(geometry);
    return m_texts.put(n, box);
}

void Form::setTabOrder(const QList<QWidget *> &order)
{
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void Form::setDefaultButton(CommandButton *button)
{
    m_defaultButton = button;
}

void Form::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::showForm()
{
    if (m_unloaded)
        return;
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        if (m_unloaded) // the load may end the screen
            return;
    }
    show();
    activateWindow();
}

bool Form::unload()
{
    if (m_unloaded)
        return false;
    m_unloaded = true;
    if (m_loaded)
        Form_Unload();
    hide();
    emit unloaded();
    deleteLater();
    return true;
}

bool Form::event(QEvent *event)
{
    // The window manager puts its frame around the window after the window is mapped: the
    // frame is known from the first paint or move after that.
    if (event->type() == QEvent::Paint || event->type() == QEvent::Move)
        centreFrameOnceKnown();
    if (event->type() == QEvent::WindowActivate && m_loaded && !m_unloaded) {
        const bool firstSinceShown = !m_activatedSinceShown;
        m_activatedSinceShown = true;
        if (firstSinceShown || focusHistory().cameFromOwnWindow())
            Form_Activate();
    }
    return QWidget::event(event);
}

void Form::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        m_activatedSinceShown = false;
        WindowFrame::applyFixedDialogHints(this, {m_closeBox, m_taskbarButton});
    }
    if (m_placement == Placement::Unplaced) {
        m_placement = Placement::ClientCentred;
        centreOnScreen(QMargins());
        centreFrameOnceKnown();
    }
    QWidget::showEvent(event);
}

QMargins Form::windowFrame() const
{
    // Asked of the window itself: the widget's own copy is updated only when the window moves,
    // and a window manager may frame a window without moving it.
    const QWindow *window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void Form::centreOnScreen(const QMargins &frame)
{
    if (QScreen *s = screen()) {
        QRect whole = QRect(QPoint(), size()).marginsAdded(frame);
        whole.moveCenter(s->availableGeometry().center());
        setGeometry(QRect(whole.topLeft() + QPoint(frame.left(), frame.top()), size()));
    }
}

void Form::centreFrameOnceKnown()
{
    if (m_placement != Placement::ClientCentred)
        return;
    const QMargins frame = windowFrame();
    if (frame.isNull())
        return;
    m_placement = Placement::FrameCentred;
    centreOnScreen(frame);
}

void Form::changeEvent(QEvent *event)
{
    // The screen has no minimise or maximise button, but a window manager may draw them all
    // the same, or minimise or enlarge the window through a shortcut or its window menu. With
    // no task-bar button, and the floor board hidden behind the screen, nothing would be left
    // to bring a minimised screen back; an enlarged one would stand its fixed controls in a
    // corner of the desktop.
    static constexpr Qt::WindowStates notFixed = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & notFixed)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!(windowState() & notFixed) || !isVisible())
                    return;
                setWindowState(windowState() & ~notFixed);
                // A window manager may place a window it gives back from its icon anew, even
                // partly off the screen: a centred screen is centred again.
                if (m_placement == Placement::FrameCentred)
                    m_placement = Placement::ClientCentred;
                raise();
                activateWindow();
            },
            Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!m_closeBox) {
        event->ignore();
        return;
    }
    event->ignore(); // unload() hides and deletes the window itself
    unload();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<CommandButton *>(focusWidget());
        CommandButton *target = focused ? focused : m_defaultButton.data();
        if (target && target->isVisible() && target->isEnabled()) {
            target->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform

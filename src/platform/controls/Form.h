#pragma once

#include "platform/controls/Numbered.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class CommandButton;
class Label;
class TextBox;

// A screen: a top-level window with a client area given in twips and a fixed dialog
// frame (no resizing, no minimise or maximise button), centred on the screen with its frame
// when first shown. A screen that a window manager minimises or enlarges anyway is shown again
// as it was at once: nothing else would bring a minimised screen back.
//
// Form_Load runs once, inside the first showForm(); Form_Activate when the window becomes
// the active one after being shown, and each time the user comes back to it from another
// window of the program (not from another application); Form_Unload inside unload(), which
// then hides the window and schedules its deletion.
//
// A screen takes clicks and keys only while it is shown and not unloaded: input that reaches
// it later, queued while the program was busy, is dropped.
class Form : public QWidget
{
    Q_OBJECT
public:
    Form(const QString &name, int clientWidthTwips, int clientHeightTwips);

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }

    // Whether the frame offers a close box; without one, requests to close are refused.
    void setCloseBox(bool offered);
    bool closeBox() const { return m_closeBox; }

    // Whether the window asks for a button of its own in the task bar; read when it is shown.
    void setTaskbarButton(bool shown) { m_taskbarButton = shown; }
    bool taskbarButton() const { return m_taskbarButton; }

    void showForm();
    // Unloads the screen; false when it was unloaded already, and nothing happened.
    bool unload();
    bool isLoaded() const { return m_loaded; }
    bool isUnloaded() const { return m_unloaded; }
    bool takesInput() const { return !m_unloaded && isVisible(); }

    // Enter presses this button unless a button has the focus, which Enter then presses.
    void setDefaultButton(CommandButton *button);

    void setBackColor(const QColor &color);

    // The screen's numbered controls by the numbers of their given names: label(12) is
    // "Label12". nullptr where the screen has no such control.
    Label *label(int n) const { return m_labels[n]; }
    CommandButton *command(int n) const { return m_commands[n]; }
    TextBox *text(int n) const { return m_texts[n]; }

    // For a screen that opens where the window system places new windows, not centred.
    void leavePlacementToWindowSystem() { m_placement = Placement::WindowSystem; }

signals:
    void unloaded();

protected:
    // Make a numbered control of this screen, named by its kind and number ("Label12",
    // "Command3", "Text41"), at the given place in pixels.
    Label *addLabel(int n, const QRect &geometry);
    CommandButton *addCommand(int n, const QString &caption, const QRect &geometry);
    TextBox *addText(int n, const QRect &geometry);

    // Tab goes from each control to the next of the list, Shift+Tab back.
    using QWidget::setTabOrder;
    static void setTabOrder(const QList<QWidget *> &order);

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Where the window stands: centred first by its client area, since the frame is not
    // known before the window manager has put one around the window, then once more by the
    // whole frame as soon as it is known. Centred once; a screen shown again stays put.
    enum class Placement { Unplaced, ClientCentred, FrameCentred, WindowSystem };

    QMargins windowFrame() const;
    void centreOnScreen(const QMargins &frame);
    void centreFrameOnceKnown();

    Placement m_placement = Placement::Unplaced;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closeBox = false;
    bool m_taskbarButton = true;
    bool m_activatedSinceShown = false;
    QPointer<CommandButton> m_defaultButton;
    Numbered<Label> m_labels;
    Numbered<CommandButton> m_commands;
    Numbered<TextBox> m_texts;
};

} // namespace platform

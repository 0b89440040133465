#pragma once

#include "platform/CommandButton.h"

#include <QPointer>
#include <QWidget>

namespace platform {



// A screen: a top-level window with a client area given in twips and a fixed dialog
// frame, centred on the screen when first shown.
//
// Form_Load runs once, inside the first showForm(); Form_Activate when the window becomes
// the active one after being shown, and each time the user comes back to it from another
// window of the program (not from another application); Form_Unload inside unload(), which
// then hides the window and schedules its deletion.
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

    void showForm();
    void unload();
    bool isLoaded() const { return m_loaded; }
    bool isUnloaded() const { return m_unloaded; }

    // Enter presses this button unless a button has the focus, which Enter then presses.
    void setDefaultButton(CommandButton *button) { m_defaultButton = button; }

    void setBackColor(const QColor &color);

    // For a screen that opens where the window system places new windows, not centred.
    void leavePlacementToWindowSystem() { m_centred = true; }

signals:
    void unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_centred = false;
    bool m_closeBox = false;
    bool m_activatedSinceShown = false;
    QPointer<CommandButton> m_defaultButton;
};

} // namespace platform

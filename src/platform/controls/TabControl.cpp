/*
 * Converts the tab height from twips to pixels for its TabBar, and adds empty pages named after
 * the control. Each control placed on a page is remembered with its geometry relative to the whole
 * tab control and placed again on every show and resize.
 */
#include "platform/controls/TabControl.h"

#include "platform/controls/Geometry.h"
#include "platform/controls/TabBar.h"

namespace platform {

TabControl::TabControl(const QString &name, int tabHeightTwips, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(name);
    setTabBar(new TabBar(twips(tabHeightTwips), this));
}

void TabControl::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

int TabControl::addPage(const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("%1Page%2").arg(objectName()).arg(count() + 1));
    return addTab(page, caption);
}

void TabControl::placeOnTab(int index, QWidget *control, const QRect &geometry)
{
    QWidget *page = widget(index);
    if (!page)
        return;
    control->setParent(page);
    // Held by a QPointer, so a control deleted since is skipped by placeControls.
    m_placed.append({control, geometry});
    place(control, geometry);
}

void TabControl::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    placeControls();
}

void TabControl::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    placeControls();
}

void TabControl::placeControls()
{
    for (const Placed &p : std::as_const(m_placed)) {
        if (p.control)
            place(p.control, p.geometry);
    }
}

void TabControl::place(QWidget *control, const QRect &geometry)
{
    // Subtracts the page's offset within the tab control: with the page at (2, 24), a control
    // meant at (10, 40) goes to (8, 16) on the page.
    control->setGeometry(geometry.translated(-control->parentWidget()->mapTo(this, QPoint(0, 0))));
}

} // namespace platform

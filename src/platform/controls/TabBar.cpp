/*
 * Keeps Qt's width for each tab but gives every tab the one height passed in pixels.
 */
#include "platform/controls/TabBar.h"

namespace platform {

TabBar::TabBar(int tabHeightPixels, QWidget *parent)
    : QTabBar(parent)
    , m_tabHeight(tabHeightPixels)
{
}

QSize TabBar::tabSizeHint(int index) const
{
    return {QTabBar::tabSizeHint(index).width(), m_tabHeight};
}

} // namespace platform

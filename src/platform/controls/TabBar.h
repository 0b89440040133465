#pragma once

#include <QTabBar>

namespace platform {

// A tab strip whose tabs all have one given height, so that the pages of a tab control
// start where the screen's layout expects them.
class TabBar : public QTabBar
{
    Q_OBJECT
public:
    TabBar(int tabHeightPixels, QWidget *parent);

protected:
    QSize tabSizeHint(int index) const override;

private:
    int m_tabHeight;
};

} // namespace platform

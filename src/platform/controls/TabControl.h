#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QTabWidget>

namespace platform {

// A tab control laid out like the rest of a screen: its tabs have a given height, and the
// controls on its pages are placed from the tab control's own top-left corner, tab strip
// included. Only the controls of the tab in front can be seen and clicked.
class TabControl : public QTabWidget
{
    Q_OBJECT
public:
    TabControl(const QString &name, int tabHeightTwips, QWidget *parent);

    void setBackColor(const QColor &color);

    // Adds a tab with an empty page; returns its index.
    int addPage(const QString &caption);

    // Puts a control on the page of tab `index`; `geometry` (from twipsRect()) is measured
    // from the tab control's top-left corner.
    void placeOnTab(int index, QWidget *control, const QRect &geometry);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The pages start below the tab strip and inside the frame; where exactly is known only
    // once the tab widget has laid itself out, so the controls are placed again then.
    void placeControls();
    void place(QWidget *control, const QRect &geometry);

    struct Placed
    {
        QPointer<QWidget> control;
        QRect geometry;
    };
    QList<Placed> m_placed;
};

} // namespace platform

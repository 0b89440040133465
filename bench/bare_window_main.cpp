// A bare Qt program with the floor board's kind and number of widgets in a window of its
// size: 200 bordered labels, 18 editable combos and 18 buttons. The yardstick for the floor
// manager's start-up as a whole process.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(866, 582);
    for (int i = 0; i < 200; ++i) {
        auto *label = new QLabel(QStringLiteral("L%1").arg(i), &window);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(i % 20 * 43, i / 20 * 20, 41, 17);
    }
    for (int i = 0; i < 18; ++i) {
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setGeometry(i % 3 * 240, 210 + i / 3 * 24, 225, 20);
        (new QPushButton(QStringLiteral("B%1").arg(i), &window))->setGeometry(i * 46, 370, 44, 30);
    }
    window.show();
    return application.exec();
}

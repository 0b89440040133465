/*
 * Checks that message boxes show their text, title and buttons with no icon at all, even under a
 * style that asks for icons on dialog buttons. whenShown queues a check that runs once the modal
 * box's own event loop is going. That check records what the box shows into a Seen, then presses a
 * button by its text, which ends the box. The test then compares what was seen.
 */
#include "platform/Application.h"
#include "platform/controls/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTest>
#include <QTimer>

using platform::DialogMessageBox;
using platform::MessageBox;

namespace {

// A desktop style that puts icons on dialog buttons (a check mark on OK, a cross on Cancel).
class IconButtonStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // With this hint on, Qt's button boxes give standard buttons icons, so a box that shows
        // none has had them taken off.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Filled in by the timer callback; the icon flags start true, so the icon checks fail unless the
// box was really looked at.
struct Seen
{
    QString title;
    QString text;
    QStringList buttons;
    bool boxIcon = true;
    bool buttonIcons = true;
};

// Looks at the box once it is up, then presses the button with the given text.
void whenShown(Seen &seen, const QString &press)
{
    // A zero timer fires only once an event loop runs, and the first such loop is the modal box's,
    // so the box is up by then. seen is captured by reference and must outlive the box.
    QTimer::singleShot(0, [&seen, press] {
        // The cast gives null if the active modal widget is not a QMessageBox, and QVERIFY then
        // returns from the lambda.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        // A box counts as having an icon if it has either a standard icon or a pixmap of its own.
        seen.boxIcon = box->icon() != QMessageBox::NoIcon || !box->iconPixmap().isNull();
        // Reset here so that the or-ing in the loop starts from false.
        seen.buttonIcons = false;
        QAbstractButton *toPress = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seen.buttons << b->text();
            seen.buttonIcons = seen.buttonIcons || !b->icon().isNull();
            if (b->text() == press)
                toPress = b;
        }
        QVERIFY(toPress);
        // The click ends the modal loop, which lets ask or inform return to the test.
        toPress->click();
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::prepareApplication();
        QApplication::setStyle(new IconButtonStyle);
    }
    void boxesShowNoIcons_data();
    void boxesShowNoIcons();
};

void TestMessageBox::boxesShowNoIcons_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("answer");

    // An information box gives no answer, so -1 fills the column. inform is called without a
    // title, so this row holds the title the box is expected to get on its own.
    QTest::newRow("information") << false << "OK" << QStringList{"OK"} << "Rurodararezaro1" << -1;
    QTest::newRow("question, OK") << true << "OK" << QStringList{"OK", "Cancel"} << u"印刷確認"_qs
                                  << int(MessageBox::Answer::Ok);
    QTest::newRow("question, Cancel") << true << "Cancel" << QStringList{"OK", "Cancel"} << u"印刷確認"_qs
                                      << int(MessageBox::Answer::Cancel);
}

void TestMessageBox::boxesShowNoIcons()
{
    QFETCH(bool, question);
    QFETCH(QString, press);
    QFETCH(QStringList, buttons);
    QFETCH(QString, title);
    QFETCH(int, answer);

    DialogMessageBox messages;
    Seen seen;
    whenShown(seen, press);
    // A wrong answer makes QCOMPARE return from the test here, before the seen checks run.
    if (question)
        QCOMPARE(int(messages.ask(u"プリントしますか？"_qs, title)), answer);
    else
        messages.inform(u"すでに出勤しています。"_qs);

    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, question ? u"プリントしますか？"_qs : u"すでに出勤しています。"_qs);
    QCOMPARE(seen.buttons, buttons);
    QVERIFY(!seen.boxIcon);
    QVERIFY(!seen.buttonIcons);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"

#include "platform/Application.h"
#include "platform/controls/Form.h"
#include "support/OtherApplication.h"

#include <QTest>

using platform::Form;

namespace {

class CountingForm : public Form
{
public:
    explicit CountingForm(const QString &name)
        : Form(name, 1500, 1500)
    {
    }
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

} // namespace

// Form_Activate is the screen's "the user is back here": it runs when the screen is shown and
// when the user comes back to it from another window of the program, but not when the user
// comes back from another application. On a desktop of its own (scripts/with-openbox.sh), so
// that another application can take the keyboard.
class TestFormActivation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void activationFromOwnWindowsOnly();
};

void TestFormActivation::activationFromOwnWindowsOnly()
{
    CountingForm screen("FormA");
    CountingForm other("FormB");
    screen.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(screen.activations, 1);

    other.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    const int beforeComingBack = screen.activations;
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // While the other screen is mapped, a busy window manager may hand the focus back and
    // forth between the two once more (seen once in a loaded run): each return from a window
    // of ours counts, and at least this one happened.
    QVERIFY(screen.activations > beforeComingBack);

    // The user goes to another application and comes back.
    const int beforeElsewhere = screen.activations;
    {
        OtherApplication elsewhere;
        QVERIFY2(elsewhere.takeFocus(), qPrintable(elsewhere.error()));
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(screen.activations, beforeElsewhere);
    }

    // Shown again after being hidden: its first activation runs whatever came before.
    screen.hide();
    OtherApplication elsewhere;
    QVERIFY2(elsewhere.takeFocus(), qPrintable(elsewhere.error()));
    screen.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(screen.activations, beforeElsewhere + 1);
}

QTEST_MAIN(TestFormActivation)
#include "tst_form_activation.moc"

/*
 * Tests the platform's controls: twip and BGR conversions, Label clicks and bordered-label
 * drawing, ComboBox and TextBox input, Enter and the default button, a Timer at interval zero, the
 * Form lifecycle, and input dropped for forms no longer shown. TwiceFramedLabel is a pixel
 * reference that a bordered Label is compared against. StrokeRecorder is a paint device whose
 * engine logs each stroked rectangle, so a test can count how often the border line is drawn.
 * initTestCase prepares the application once before any test runs. Each test then builds its own
 * form or window, and each _data function supplies the rows its test reads with QFETCH.
 */
#include "platform/Application.h"
#include "platform/controls/Colours.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Fonts.h"
#include "platform/controls/Form.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "support/Dragging.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <qdrawutil.h>

using namespace platform;

namespace {

// How a bordered label looked while it drew its line twice: QLabel's own single-line frame, in
// the text colour, and a black one over it. What it draws now must not differ by a pixel.
class TwiceFramedLabel : public QLabel
{
public:
    // Gives the same frame a bordered Label uses: a plain box one pixel wide, with the caption
    // shown as plain text and not rich text.
    explicit TwiceFramedLabel(QWidget *parent)
        : QLabel(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setTextFormat(Qt::PlainText);
    }
    // When valid, fills the whole widget before QLabel paints. When invalid, nothing is filled,
    // matching a Label with no back colour set.
    QColor back;

protected:
    // The order matters: first the fill, then QLabel draws its text and its frame in the text
    // colour, then a black rectangle goes over that frame. This reproduces the doubled line pixel
    // for pixel.
    void paintEvent(QPaintEvent *event) override
    {
        if (back.isValid())
            QPainter(this).fillRect(rect(), back);
        QLabel::paintEvent(event);
        QPainter painter(this);
        // Draws over exactly the frame QLabel just drew, at the same line width, so only its
        // colour changes.
        qDrawPlainRect(&painter, frameRect(), Qt::black, lineWidth());
    }
};

// A paint device that keeps the outline of every rectangle stroked on it, and the pen's
// colour, so that a test sees how often a line is drawn, which pixels cannot tell.
class StrokeRecorder : public QPaintDevice
{
public:
    struct Stroke
    {
        QRectF rect;
        QColor colour;
    };

    // The size decides the metrics a painter sees. Nothing is stored as pixels.
    explicit StrokeRecorder(QSize size)
        : m_size(size)
    {
    }
    // Hands out the mutable engine from a const method, because QPaintDevice::paintEngine is
    // const.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<Stroke> &strokes() const { return m_engine.strokes; }

protected:
    // Reports the given size, 32-bit depth, 96 dpi and a device pixel ratio of 1. A painter
    // therefore maps widget coordinates to the device one to one, and the recorded rectangles are
    // in widget pixels.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // With the ratio at 1, this is just the scale factor itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Declaring every feature keeps QPainter from emulating any of them, so drawing calls
        // reach this engine's methods directly.
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        // Returning true lets the painter become active. There is nothing to set up or flush.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        // Only the pen is tracked, because it is all record() needs. Brush, font and transform
        // changes are ignored.
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyPen)
                pen = state.pen();
        }
        // The integer overload is converted to QRectF, so both overloads append the same kind of
        // entry.
        void drawRects(const QRect *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                record(QRectF(rects[i]));
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                record(rects[i]);
        }
        // Paths, polygons, pixmaps and text are dropped, so only rectangles can show up in
        // strokes.
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}

        QList<Stroke> strokes;
        QPen pen;

    private:
        // A rectangle drawn while the pen is NoPen, as fills are, is skipped. Only real outlines
        // are counted.
        void record(const QRectF &rect)
        {
            if (pen.style() != Qt::NoPen)
                strokes.append({rect, pen.color()});
        }
    };

    QSize m_size;
    // Mutable so that the const paintEngine() can return a non-const pointer to it.
    mutable Engine m_engine;
};

} // namespace

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareApplication(); }
    void geometryAndColours();
    void labelClicks();
    void labelBorderIsBlack_data();
    void labelBorderIsBlack();
    void borderedLabelKeepsItsInset_data();
    void borderedLabelKeepsItsInset();
    void borderedLabelLooksAsBefore_data();
    void borderedLabelLooksAsBefore();
    void borderedLabelDrawsItsLineOnce_data();
    void borderedLabelDrawsItsLineOnce();
    void comboNeverInsertsTypedText();
    void textOfAnyLength();
    void boxTakesOneLineOfInput_data();
    void boxTakesOneLineOfInput();
    void sharedListLeavesTextEmpty();
    void comboFocusEvents();
    void enterPressesDefaultOrFocusedButton();
    void timerIntervalZeroIsStopped();
    void formLifecycle();
    void screenTakesInputOnlyWhileShown_data();
    void screenTakesInputOnlyWhileShown();
};

void TestControls::geometryAndColours()
{
    // Fifteen twips make one pixel: 12990 / 15 = 866. In the rectangle, 2160, 1080, 1155 and 255
    // give 144, 72, 77 and 17.
    QCOMPARE(twips(12990), 866);
    QCOMPARE(twipsRect(2160, 1080, 1155, 255), QRect(144, 72, 77, 17));
    // The low byte is red: 0xC0C0FF splits into red FF, green C0 and blue C0.
    QCOMPARE(bgr(0xC0C0FF), QColor(255, 192, 192));
    QCOMPARE(bgr(0xC00000), QColor(0, 0, 192));
    QCOMPARE(bgr(0x00FF00), QColor(0, 255, 0));
}

void TestControls::labelClicks()
{
    Form form("FormT", 3000, 3000);
    auto *label = new Label("Label1", &form);
    label->setGeometry(0, 0, 80, 20);
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The spy is set up after the form is shown, so only the clicks below are counted.
    QSignalSpy clicks(label, &Label::clicked);

    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);

    // A double click arrives as press, release, double-click press, release: one click.
    const int beforeDouble = clicks.count();
    // Qt's double click comes in as press, release, double-click press, release. The label must
    // report one click for all four events.
    QTest::mousePress(label, Qt::LeftButton);
    QTest::mouseRelease(label, Qt::LeftButton);
    QTest::mouseDClick(label, Qt::LeftButton);
    QTest::mouseRelease(label, Qt::LeftButton);
    QCOMPARE(clicks.count(), beforeDouble + 1);

    const int before = clicks.count();
    // A disabled label and a hidden label each take a click without emitting anything. The count
    // must not move between these two checks.
    label->setEnabled(false);
    QTest::mouseClick(label, Qt::LeftButton);
    label->setEnabled(true);
    label->hide();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(clicks.count(), before);
    // Labels never take focus, so clicking one leaves focus where it was.
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestControls::labelBorderIsBlack_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");

    const QColor white = bgr(colours::white);
    // An invalid colour in a row means the matching setter is not called, so the label keeps its
    // default.
    QTest::newRow("slot name") << true << QColor() << white;
    // A held or seated name: the text greys, the box stays.
    QTest::newRow("slot name disabled") << false << QColor() << white;
    // The table minute counter: green text on dark blue.
    QTest::newRow("green text on dark blue") << true << bgr(colours::green) << bgr(colours::darkBlue);
    QTest::newRow("disabled, green text") << false << bgr(colours::green) << bgr(colours::darkBlue);
    QTest::newRow("no back colour") << true << QColor() << QColor();
}

void TestControls::labelBorderIsBlack()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);

    Form form("FormT", 3000, 3000);
    auto *label = new Label("Label1", &form);
    label->setGeometry(0, 0, 80, 20);
    label->setBordered(true);
    label->setCentred(true);
    label->setCaption(QStringLiteral("山田"));
    if (fore.isValid())
        label->setForeColor(fore);
    if (back.isValid())
        label->setBackColor(back);
    label->setEnabled(enabled);

    // grab() renders the label off screen. The form is never shown.
    const QImage image = label->grab().toImage();
    QCOMPARE(image.size(), QSize(80, 20));
    // Every pixel of the outer ring must be black: rows 0 and 19, and columns 0 and 79, whatever
    // the text colour or the enabled state.
    for (int x = 0; x < 80; ++x) {
        QCOMPARE(image.pixelColor(x, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(x, 19), QColor(Qt::black));
    }
    for (int y = 0; y < 20; ++y) {
        QCOMPARE(image.pixelColor(0, y), QColor(Qt::black));
        QCOMPARE(image.pixelColor(79, y), QColor(Qt::black));
    }
    // One line only: inside it the label's own colour.
    if (back.isValid())
        QCOMPARE(image.pixelColor(1, 1), back);
    // A one-pixel line on each side leaves 80 x 20 minus 2 each way: 78 x 18 at (1, 1).
    QCOMPARE(label->contentsRect(), QRect(1, 1, 78, 18));
}

void TestControls::borderedLabelKeepsItsInset_data()
{
    // The alignment is stored as an int and rebuilt with Qt::Alignment in the test.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("caption");

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("item name") << left << false << QSize(153, 21) << u"生ビール"_qs;
    QTest::newRow("quantity") << left << false << QSize(33, 21) << u"12"_qs;
    QTest::newRow("amount, right-aligned")
        << int(Qt::AlignRight | Qt::AlignVCenter) << false << QSize(117, 21) << u"1234.5"_qs;
    QTest::newRow("wrapped hint")
        << int(Qt::AlignLeft | Qt::AlignTop) << true << QSize(185, 57)
        << u"現在の集計を確認をするときは　精算＞キャンセルで確認できます。　また　TAXの税率は"
           u"ここで設定、入力してください。"_qs;
}

void TestControls::borderedLabelKeepsItsInset()
{
    QFETCH(int, alignment);
    QFETCH(bool, wrapped);
    QFETCH(QSize, size);
    QFETCH(QString, caption);

    // 6000 x 3000 twips is 400 x 200 pixels, room for the label and its reference stacked below
    // it.
    Form form("FormT", 6000, 3000);
    auto *label = new Label("Label1", &form);
    label->setGeometry(QRect(QPoint(0, 0), size));
    label->setBordered(true);
    label->setAlignment(Qt::Alignment(alignment));
    label->setWordWrap(wrapped);
    label->setCaption(caption);
    label->setBackColor(Qt::white);
    // How Qt lays out the text of a label in its own single-line frame: only the line's colour
    // is to differ.
    auto *framed = new QLabel(caption, &form);
    // Placed one label height lower, so the two widgets do not overlap on the form.
    framed->setGeometry(QRect(QPoint(0, size.height()), size));
    framed->setFrameStyle(QFrame::Box | QFrame::Plain);
    framed->setTextFormat(Qt::PlainText);
    framed->setAlignment(Qt::Alignment(alignment));
    framed->setWordWrap(wrapped);
    // A white window colour with auto fill gives the reference the same white back colour that
    // setBackColor gives the Label.
    QPalette white = framed->palette();
    white.setColor(QPalette::Window, Qt::white);
    framed->setPalette(white);
    framed->setAutoFillBackground(true);

    // Both opaque, so that no conversion rounds.
    const QRect inside = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
    const QImage image = label->grab().toImage().copy(inside).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image, framed->grab().toImage().copy(inside).convertToFormat(QImage::Format_RGB32));

    // Nothing of the text within half an "x" of the line on its side.
    const int inset = label->fontMetrics().horizontalAdvance(u'x') / 2;
    QVERIFY(inset > 0);
    // For right alignment the blank band is the last inset columns of the interior. Otherwise it
    // is the first inset columns, right next to the left line.
    const int firstBlank = alignment & Qt::AlignRight ? image.width() - inset : 0;
    for (int x = firstBlank; x < firstBlank + inset; ++x) {
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("ink at (%1,%2)").arg(x).arg(y)));
    }
}

void TestControls::borderedLabelLooksAsBefore_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("caption");
    // Zero keeps the default font. A positive value sets a bold msPGothic of that size after the
    // border is on.
    QTest::addColumn<int>("pointSize");

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const QColor white = bgr(colours::white);
    const QColor none;
    QTest::newRow("slot name") << true << none << white << centre << false << QSize(80, 20) << u"山田"_qs << 0;
    QTest::newRow("slot name disabled") << false << none << white << centre << false << QSize(80, 20) << u"山田"_qs << 0;
    QTest::newRow("minute counter")
        << true << bgr(colours::green) << bgr(colours::darkBlue) << centre << false << QSize(41, 17) << u"125"_qs << 0;
    QTest::newRow("disabled, green text")
        << false << bgr(colours::green) << bgr(colours::darkBlue) << centre << false << QSize(41, 17) << u"125"_qs << 0;
    QTest::newRow("item name") << true << none << white << left << false << QSize(153, 21) << u"生ビール"_qs << 0;
    QTest::newRow("amount, right-aligned")
        << true << none << white << int(Qt::AlignRight | Qt::AlignVCenter) << false << QSize(117, 21) << u"1234.5"_qs << 0;
    QTest::newRow("wrapped hint")
        << true << none << white << int(Qt::AlignLeft | Qt::AlignTop) << true << QSize(185, 57)
        << u"現在の集計を確認をするときは　精算＞キャンセルで確認できます。"_qs << 0;
    // Longer than the label: the text runs to the edge, the line stays whole.
    QTest::newRow("caption too long") << true << none << white << left << false << QSize(40, 20)
                                      << u"ＡＢＣＤＥＦＧＨＩＪ"_qs << 0;
    QTest::newRow("no back colour") << true << none << none << left << false << QSize(80, 20) << u"山田"_qs << 0;
    // The relay label gets its large font after its border: the inset follows the font.
    QTest::newRow("font after border") << true << none << white << centre << false << QSize(200, 33)
                                       << u"リレー"_qs << 12;
    QTest::newRow("large font, left") << true << none << white << left << false << QSize(200, 33)
                                      << u"xxxx"_qs << 20;
}

void TestControls::borderedLabelLooksAsBefore()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    QFETCH(int, alignment);
    QFETCH(bool, wrapped);
    QFETCH(QSize, size);
    QFETCH(QString, caption);
    QFETCH(int, pointSize);

    Form form("FormT", 6000, 3000);
    auto *label = new Label("Label1", &form);
    auto *before = new TwiceFramedLabel(&form);
    label->setGeometry(QRect(QPoint(0, 0), size));
    before->setGeometry(QRect(QPoint(0, size.height()), size));
    label->setBordered(true);
    label->setAlignment(Qt::Alignment(alignment));
    before->setAlignment(Qt::Alignment(alignment));
    label->setWordWrap(wrapped);
    before->setWordWrap(wrapped);
    label->setCaption(caption);
    before->setText(caption);
    if (fore.isValid()) {
        label->setForeColor(fore);
        QPalette p = before->palette();
        // Only the Active and Inactive groups get the colour. The Disabled group keeps Qt's greyed
        // text, as the doubled-line label had.
        p.setColor(QPalette::Active, QPalette::WindowText, fore);
        p.setColor(QPalette::Inactive, QPalette::WindowText, fore);
        before->setPalette(p);
    }
    if (back.isValid())
        label->setBackColor(back);
    // Assigned even when invalid, so the reference then skips its fill, like a Label with no back
    // colour.
    before->back = back;
    if (pointSize > 0) {
        // Set after setBordered, so the row checks that the inset follows a later font change.
        label->setFont(msPGothic(pointSize, true));
        before->setFont(msPGothic(pointSize, true));
    }
    label->setEnabled(enabled);
    before->setEnabled(enabled);

    // Grabbed onto the form's own background, so that both images are opaque and compare as
    // they would show.
    const QImage image = form.grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = form.grab(before->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image, expected);
    // Beyond pixels, the text area must match, so layout inside the frame is the same.
    QCOMPARE(label->contentsRect(), before->contentsRect());
}

void TestControls::borderedLabelDrawsItsLineOnce_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("fore");
    QTest::newRow("enabled") << true << QColor();
    QTest::newRow("disabled") << false << QColor();
    QTest::newRow("green text") << true << bgr(colours::green);
}

void TestControls::borderedLabelDrawsItsLineOnce()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, fore);

    Form form("FormT", 3000, 3000);
    auto *label = new Label("Label1", &form);
    label->setGeometry(0, 0, 80, 20);
    label->setBordered(true);
    label->setCaption(QStringLiteral("山田"));
    label->setBackColor(Qt::white);
    if (fore.isValid())
        label->setForeColor(fore);
    label->setEnabled(enabled);

    StrokeRecorder recorder(label->size());
    // DrawChildren without DrawWindowBackground skips the widget's auto-filled background. What
    // stays is what the label's painting itself draws.
    label->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<QColor> lines;
    for (const StrokeRecorder::Stroke &stroke : recorder.strokes())
        lines.append(stroke.colour);
    // Exactly one stroke, and it is black, whether the label is disabled or has green text.
    QCOMPARE(lines, QList<QColor>{QColor(Qt::black)});
    // A one-pixel outline of an 80 x 20 label is stroked as a 79 x 19 rectangle from the origin,
    // so its right and bottom edges fall on column 79 and row 19.
    QCOMPARE(recorder.strokes().first().rect, QRectF(0, 0, 79, 19));
}

void TestControls::comboNeverInsertsTypedText()
{
    Form form("FormT", 3000, 3000);
    auto *combo = new ComboBox("Combo1", &form);
    QStringListModel model({"A", "B"});
    combo->setSharedList(&model);
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    combo->setFocus();
    // Return after typing would let a plain editable QComboBox add "Bob" as an item. Here the text
    // stays, but the shared model and the item count do not change.
    QTest::keyClicks(combo, "Bob");
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->text(), "Bob");
    QCOMPARE(model.stringList(), QStringList({"A", "B"}));
    QCOMPARE(combo->count(), 2);
    // typing the start of an item does not complete it
    combo->setText("");
    QTest::keyClicks(combo, "A");
    QTest::keyClicks(combo, "x");
    QCOMPARE(combo->text(), "Ax");
}

// Qt stops a line edit at 32767 characters; the controls set no limit of their own.
void TestControls::textOfAnyLength()
{
    QWidget window;
    TextBox box("Text1", &window);
    ComboBox combo("Combo1", &window);
    // 100000 characters is well past the 32767 a QLineEdit allows by default.
    const QString stored(100000, u'9');
    box.setText(stored);
    combo.setText(stored);
    QCOMPARE(box.text(), stored);
    QCOMPARE(combo.text(), stored);

    // The paste path is checked too, not only setText.
    QGuiApplication::clipboard()->setText(stored);
    box.clear();
    combo.setText(QString());
    window.show();
    // The combo's line edit is the target, because that is the widget that handles the shortcut
    // key.
    for (QWidget *target : {static_cast<QWidget *>(&box), static_cast<QWidget *>(combo.lineEdit())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box.text(), stored);
    QCOMPARE(combo.text(), stored);
}

void TestControls::boxTakesOneLineOfInput_data()
{
    QTest::addColumn<bool>("combo");
    QTest::newRow("text box") << false;
    // A customer's name on the floor board, or the browser's address.
    QTest::newRow("combo") << true;
}

void TestControls::boxTakesOneLineOfInput()
{
    QFETCH(bool, combo);
    QWidget window;
    // Both rows get a QLineEdit to work on: the combo's own line edit, or the TextBox itself.
    QLineEdit *box = combo ? (new ComboBox("Combo1", &window))->lineEdit() : new TextBox("Text1", &window);
    window.show();
    box->setFocus();

    // What the program shows stays whole, a stored line break included.
    box->setText("A\nB");
    QCOMPARE(box->text(), "A\nB");

    box->setText("xy");
    box->setCursorPosition(1);
    // Pasting "1\r\n2\n" at cursor 1 of "xy" inserts "12" with the breaks removed, giving "x12y"
    // with the cursor after the 2, at 3.
    QGuiApplication::clipboard()->setText("1\r\n2\n");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), "x12y");
    QCOMPARE(box->cursorPosition(), 3);

    QInputMethodEvent commit;
    // The input method's line break is dropped too: "山田" goes in at cursor 3, giving "x12山田y".
    commit.setCommitString(u"山\n田"_qs);
    QCoreApplication::sendEvent(box, &commit);
    QCOMPARE(box->text(), u"x12山田y"_qs);

    // The "z" lands after "田", which shows the cursor moved past the committed text.
    QTest::keyClicks(box, "z");
    QCOMPARE(box->text(), u"x12山田zy"_qs);
}

void TestControls::sharedListLeavesTextEmpty()
{
    Form form("FormT", 3000, 3000);
    QStringListModel model({"first", "second"});
    auto *a = new ComboBox("Combo1", &form);
    auto *b = new ComboBox("Combo2", &form);
    a->setSharedList(&model);
    b->setSharedList(&model);
    // Attaching a shared list selects nothing, so both combos start empty.
    QCOMPARE(a->text(), "");
    QCOMPARE(b->text(), "");
    // Choosing an item in one combo changes only that combo's text. The other keeps its empty text
    // and still sees both items.
    a->setCurrentIndex(1);
    QCOMPARE(a->text(), "second");
    QCOMPARE(b->text(), "");
    QCOMPARE(b->count(), 2);
}

void TestControls::comboFocusEvents()
{
    Form form("FormT", 3000, 3000);
    auto *combo = new ComboBox("Combo1", &form);
    combo->setGeometry(0, 0, 100, 20);
    auto *button = new CommandButton("Command1", "x", &form);
    button->setGeometry(0, 40, 60, 30);
    QStringListModel model({"a", "b"});
    combo->setSharedList(&model);
    form.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus starts on the button, so the click on the combo is a real gain of focus.
    button->setFocus();
    QSignalSpy got(combo, &ComboBox::gotFocus);
    QSignalSpy lost(combo, &ComboBox::lostFocus);

    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QCOMPARE(got.count(), 1);
    // Opening and closing the combo's own list must not count as losing focus. Only the click on
    // another control does.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    combo->hidePopup();
    QCOMPARE(lost.count(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(got.count(), 1);
}

void TestControls::enterPressesDefaultOrFocusedButton()
{
    Form form("FormT", 3000, 3000);
    auto *ok = new CommandButton("Command1", "OK(Enter)", &form);
    auto *other = new CommandButton("Command2", "other", &form);
    other->move(0, 40);
    form.setDefaultButton(ok);
    form.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    QSignalSpy otherClicks(other, &QPushButton::clicked);
    form.setFocus();
    // Return on the form clicks the default button.
    QTest::keyClick(&form, Qt::Key_Return);
    QCOMPARE(okClicks.count(), 1);
    other->setFocus();
    // Return on another focused button clicks that button and not the default one, whose count
    // stays at 1.
    QTest::keyClick(other, Qt::Key_Return);
    QCOMPARE(otherClicks.count(), 1);
    QCOMPARE(okClicks.count(), 1);
}

void TestControls::timerIntervalZeroIsStopped()
{
    QObject owner;
    Timer timer("Timer1", &owner);
    QSignalSpy ticks(&timer, &Timer::tick);
    // A new Timer has interval 0 and so does not tick.
    QCOMPARE(timer.interval(), 0);
    timer.setInterval(1);
    QTRY_VERIFY(ticks.count() > 0);
    timer.setInterval(0);
    // Lets any tick already queued before the stop come in before the count is taken.
    QCoreApplication::processEvents();
    const int stopped = ticks.count();
    // A timer of the same kind started as this one stops ticks many times over while this one
    // stays silent.
    QTimer running;
    running.setTimerType(Qt::CoarseTimer);
    QSignalSpy runningTicks(&running, &QTimer::timeout);
    running.start(1);
    // Ten ticks of a running timer give the stopped one ample time to tick if it were still going.
    QTRY_VERIFY(runningTicks.count() >= 10);
    QCOMPARE(ticks.count(), stopped);
}

// Logs each call of the two hooks, so the test can see their order and how often they run.
class LoggingForm : public Form
{
public:
    LoggingForm()
        : Form("FormL", 1500, 1500)
    {
    }
    QStringList log;

protected:
    void Form_Load() override { log << "load"; }
    void Form_Unload() override { log << "unload"; }
};

void TestControls::formLifecycle()
{
    // A QPointer shows the form's deferred deletion as null below.
    QPointer<LoggingForm> form = new LoggingForm;
    // 1500 twips on each side gives 100 x 100 pixels.
    QCOMPARE(form->size(), QSize(100, 100));
    form->showForm();
    form->hide();
    form->showForm();
    // Showing the form again after a hide does not load it a second time.
    QCOMPARE(form->log, QStringList{"load"});
    QVERIFY(!form->closeBox());
    // With no close box, a close request leaves the form shown.
    form->close(); // no close box: refused
    QVERIFY(form->isVisible());
    QSignalSpy unloaded(form.data(), &Form::unloaded);
    // unload() emits unloaded once, runs Form_Unload after the earlier load, and hides the form.
    form->unload();
    QCOMPARE(unloaded.count(), 1);
    QCOMPARE(form->log, QStringList({"load", "unload"}));
    QVERIFY(!form->isVisible());
    // The form is deleted only when deferred-delete events are handled, and the pointer then goes
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

class FormWithBox : public Form
{
public:
    FormWithBox()
        : Form("FormB", 1500, 1500)
        , box(addText(1, QRect(10, 10, 80, 30)))
    {
    }
    // Created in the constructor by addText and owned by the form. Pointing to it after the form
    // is deleted is not allowed.
    TextBox *const box;
};

void TestControls::screenTakesInputOnlyWhileShown_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("shown") << "shown" << "1025";
    // "afterwards" is the text once the drop is done, before the key is pressed.
    QTest::newRow("hidden") << "hidden" << "10";
    QTest::newRow("unloaded, not yet deleted") << "unloaded" << "10";
}

// Input the window system still had queued for a screen after its handler hid or unloaded it
// is dropped, text dragged in from another program as much as a key.
void TestControls::screenTakesInputOnlyWhileShown()
{
    QFETCH(QString, screen);
    QFETCH(QString, afterwards);
    QPointer<FormWithBox> form = new FormWithBox;
    TextBox *box = form->box;
    box->setText("10");
    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    if (screen == "hidden")
        form->hide();
    else if (screen == "unloaded")
        form->unload();

    // A point two pixels from the right edge, so a drop that is taken lands after the "10".
    const QPoint end(box->width() - 2, box->height() / 2);
    // The drop is accepted only while the form is shown, and only then does "25" go in.
    QCOMPARE(dropText(box, end, "25"), screen == "shown");
    box->end(false);
    QTest::keyClick(box, Qt::Key_5);
    // Shown: "1025" then the key, giving "10255". Hidden or unloaded: the key is dropped too and
    // the text stays "10".
    QCOMPARE(box->text(), screen == "shown" ? afterwards + "5" : afterwards);
    // Deletes the form if it still exists. An unloaded form is still waiting for its deferred
    // delete at this point.
    delete form;
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"

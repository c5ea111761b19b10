/*
 * Checks the main window as its form description builds it. It covers position, size and font,
 * then each control's kind, parent, geometry, visibility, text and boldness, the feature list's
 * text and behaviour, and the order in which controls lie over one another. It also tests first
 * focus and tab order, and that maximising moves no control. Each test gets fresh forms with the
 * boot timer disabled and an empty box log. Controls are found by object name, and the data tags
 * in controls_data are those names.
 */
#include "tests/mainwindow/mainwindowfixture.h"

#include "platform/captionpanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

using namespace Qt::StringLiterals;

// The main window as its description builds it: controls, texts, fonts, stacking,
// tab order and the first focus.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::prepareApplication(); }
    void init();
    void cleanup() { fixture_.tearDown(); }

    void window();
    void controls_data();
    void controls();
    void featureList();
    void stackingFollowsTheTree();
    void firstFocusOnStart_data();
    void firstFocusOnStart();
    void statusLineTakesNoFocusWhenShown();
    void maximisingKeepsEveryControlInPlace();

private:
    // Owns the forms and the scripted boxes for one test function; rebuilt in init, torn down in
    // cleanup.
    MainWindowFixture fixture_;
};

namespace {
// The window and every control must use this face at 11 pixels.
const QString standardFace = u"DejaVu Sans Condensed"_s;

QWidget* widget(const QString& name)
{
    // findChild searches all descendants, so controls nested in Panel1 or GroupBox1 are found too;
    // an unknown name gives null.
    return Form1->findChild<QWidget*>(name);
}

// The direct child of the window that shows at a point: what lies on top there.
QWidget* topmostAt(QPoint point)
{
    // childAt gives the deepest widget at the point; walking up until the parent is the window
    // maps a label inside GroupBox1 to GroupBox1. The result is null if no child lies there.
    QWidget* child = Form1->childAt(point);
    while (child && child->parentWidget() != Form1)
        child = child->parentWidget();
    return child;
}

// Each kind keeps its text in a different property; kinds not listed give an empty string.
QString textOf(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title();
    if (auto* panel = qobject_cast<CaptionPanel*>(control))
        return panel->caption();
    return {};
}
} // namespace

void TestMainWindowLayout::init()
{
    fixture_.setUp();
    fixture_.createForms();
    // Nothing here is about the boot sequence; keep its ticks out of the event loop.
    Form1->Timer1->setEnabled(false);
    fixture_.boxes->shown.clear();
}

void TestMainWindowLayout::window()
{
    QCOMPARE(Form1->windowTitle(), u"Zelvora 2000 Demo"_s);
    QCOMPARE(Form1->pos(), QPoint(85, 75));
    QCOMPARE(Form1->size(), QSize(640, 480));
    QCOMPARE(Form1->font().family(), standardFace);
    QCOMPARE(Form1->font().pixelSize(), 11);
    QVERIFY(!Form1->font().bold());
}

void TestMainWindowLayout::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    // The labels size themselves to their texts: their widths are the texts' advances in
    // the face we ship, DejaVu Sans Condensed at 11 pixels.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");

    // Each row's tag is the object name that controls() looks up.
    QTest::newRow("Image1") << u"Picture"_s << u"TForm1"_s << QRect(0, 0, 640, 480) << true << QString()
                            << false;
    // At x = -1 and 642 wide, the panel overhangs the 640-pixel window by one pixel on each side.
    QTest::newRow("Panel1") << u"CaptionPanel"_s << u"TForm1"_s << QRect(-1, 456, 642, 28) << true
                            << QString() << false;
    // Geometry is relative to Panel1, its parent.
    QTest::newRow("BitBtn1") << u"GlyphButton"_s << u"Panel1"_s << QRect(3, 3, 54, 22) << true << u"Start"_s
                             << true;
    QTest::newRow("Button1") << u"QPushButton"_s << u"TForm1"_s << QRect(112, 216, 385, 25) << false
                             << u"Zelvora wird geladen...Bitte haben Sie etwas Geduld"_s << true;
    QTest::newRow("GroupBox1") << u"QGroupBox"_s << u"TForm1"_s << QRect(496, 8, 137, 105) << false
                               << u"KI Info"_s << false;
    QTest::newRow("Label1") << u"AutoSizeLabel"_s << u"GroupBox1"_s << QRect(8, 16, 73, 13) << true
                            << u"Stimmung: -32"_s << false;
    QTest::newRow("Label2") << u"AutoSizeLabel"_s << u"GroupBox1"_s << QRect(8, 32, 112, 13) << true
                            << u"Fehler pro Sekunde: 22"_s << false;
    QTest::newRow("Label3") << u"AutoSizeLabel"_s << u"GroupBox1"_s << QRect(8, 48, 91, 13) << true
                            << u"Speicher frei: 0000"_s << false;
    QTest::newRow("Label4") << u"AutoSizeLabel"_s << u"GroupBox1"_s << QRect(8, 64, 87, 13) << true
                            << u"KI-Version: 0.0005"_s << false;
    QTest::newRow("Label5") << u"AutoSizeLabel"_s << u"GroupBox1"_s << QRect(8, 80, 63, 13) << true
                            << u"Hunger: Sehr"_s << false;
    QTest::newRow("Memo1") << u"QPlainTextEdit"_s << u"TForm1"_s << QRect(96, 112, 433, 177) << false
                           << QString() << false;
}

void TestMainWindowLayout::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    QFETCH(bool, bold);

    // The data tag is the control's object name.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget* control = widget(name);
    QVERIFY(control);
    QVERIFY2(control->inherits(kind.toLatin1()), control->metaObject()->className());
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // Visibility relative to the parent works without showing the window.
    QCOMPARE(control->isVisibleTo(control->parentWidget()), visible);
    // Rows with a null text skip the text check, except the caption panel, whose empty caption is
    // itself checked.
    if (!text.isNull() || kind == u"CaptionPanel"_s)
        QCOMPARE(textOf(control), text);
    QCOMPARE(control->font().family(), standardFace);
    QCOMPARE(control->font().pixelSize(), 11);
    QCOMPARE(control->font().bold(), bold);
    // Bold controls must also draw their text in black.
    if (bold)
        QCOMPARE(control->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

void TestMainWindowLayout::featureList()
{
    auto* memo = MainWindowFixture::control<QPlainTextEdit>("Memo1");
    const QStringList lines = {
        u"Features von Zelvora 2000:"_s,
        QString(),
        u"- Eine System KI, die auf Ihre Eingaben reagiert und Ihnen behilflich ist"_s,
        u"- 1000 neue Fehlermeldungen"_s,
        u"- 5 neue Exceptions"_s,
        u"- Erweitertes Plug&Punish"_s,
        u"- Neue Spiele: Bewerf Trux mit Torten, Bugkill 2"_s,
        u"- 22 neue Sicherheitslücken im Browser, der Kampf gegen Hacker wird noch spannender"_s,
        u"- Eine Registry, die nach 2 Monaten von selbst zerfällt"_s,
        u"- Die neuen Multimedia-Errors: Freuen Sie sich über ein tolles Video beim Systemabsturz"_s,
        u"- Error-Multitasking: Zeigt bis zu 20 Fehler gleichzeitig an"_s,
        u"- Der neue Speedboost beschleunigt Ihren P-II 450 auf die Geschwindigkeit eines 486/33"_s,
        u"- Ein Hardware-Manager kann diesmal sogar die Hardware beschädigen"_s,
    };
    // Splitting on newlines keeps the blank second line as an empty string.
    QCOMPARE(memo->toPlainText().split(u'\n'), lines);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->frameShadow() == QFrame::Sunken);

    // Shown, the longest line wraps at the memo's width rather than scroll.
    Form1->show();
    memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Block 9 is the eighth feature line, after the heading, the blank line and seven other
    // features.
    const QTextBlock longest = memo->document()->findBlockByNumber(9);
    QVERIFY(longest.text().startsWith(u"- Die neuen Multimedia-Errors"_s));
    QVERIFY(longest.layout()->lineCount() > 1);
    // A zero maximum shows that the line wrapped and no horizontal scrolling is possible.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
}

void TestMainWindowLayout::stackingFollowsTheTree()
{
    // Bring all four windowed controls over one point, showing them in reverse order.
    const QPoint point(270, 220);
    for (const char* name : {"Memo1", "GroupBox1", "Button1"})
        widget(QString::fromLatin1(name))->show();
    widget(u"Panel1"_s)->move(0, 200);
    widget(u"GroupBox1"_s)->move(140, 200);

    // From top to bottom; hiding each one reveals the next, so showing the controls in another
    // order did not change their stacking.
    for (const char* name : {"Memo1", "GroupBox1", "Button1", "Panel1", "Image1"}) {
        QWidget* expected = widget(QString::fromLatin1(name));
        QCOMPARE(topmostAt(point), expected);
        expected->hide();
    }
}

void TestMainWindowLayout::firstFocusOnStart_data()
{
    QTest::addColumn<int>("key");
    // Each of these keys must press Start when it has the focus.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestMainWindowLayout::firstFocusOnStart()
{
    QFETCH(int, key);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // Start holds the focus as soon as the window is active.
    QCOMPARE(QApplication::focusWidget(), widget(u"BitBtn1"_s));

    // The answer is queued before the key, because the crash box appears while the key is handled.
    fixture_.boxes->answer(IDIGNORE);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(fixture_.boxes->texts(), QStringList{u"Fehler Nr. 1: Zelvora abgestürzt"_s});
}

void TestMainWindowLayout::statusLineTakesNoFocusWhenShown()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QWidget* start = widget(u"BitBtn1"_s);
    QWidget* statusLine = widget(u"Button1"_s);
    QWidget* memo = widget(u"Memo1"_s);

    statusLine->show();
    // Showing the status line leaves the focus on Start.
    QCOMPARE(QApplication::focusWidget(), start);

    // Tab order: Start, the status line, the feature list; the strip and the box are no stops.
    memo->show();
    // The group box is shown so that the Tab steps prove it is no stop.
    widget(u"GroupBox1"_s)->show();
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), statusLine);
    QTest::keyClick(statusLine, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), statusLine);

    // The status line does nothing when pressed.
    QTest::keyClick(statusLine, Qt::Key_Space);
    QTest::mouseClick(statusLine, Qt::LeftButton);
    // No box was shown and the counter is unchanged, so pressing the status line ran no handler.
    QCOMPARE(fixture_.boxes->texts(), QStringList());
    QCOMPARE(StepCounter, 0);
}

void TestMainWindowLayout::maximisingKeepsEveryControlInPlace()
{
    // Each control's geometry is recorded before maximising.
    QList<QPair<QWidget*, QRect>> before;
    for (const char* name : {"Image1", "Panel1", "BitBtn1", "Button1", "GroupBox1", "Label1", "Label2",
                             "Label3", "Label4", "Label5", "Memo1"}) {
        QWidget* control = widget(QString::fromLatin1(name));
        before.append({control, control->geometry()});
    }

    Form1->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Maximising completes asynchronously, so the size is polled.
    QTRY_VERIFY(Form1->width() > 640 && Form1->height() > 480);

    for (const auto& [control, geometry] : before)
        QCOMPARE(control->geometry(), geometry);
    // Beyond the picture the window shows its own colour.
    const QImage shot = Form1->grab().toImage();
    // The rightmost column at mid height lies beyond the 640-pixel picture.
    const QPoint beyond(Form1->width() - 1, 240);
    QCOMPARE(shot.pixelColor(beyond), Form1->palette().color(QPalette::Window));
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"

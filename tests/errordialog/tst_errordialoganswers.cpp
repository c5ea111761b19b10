/*
 * Checks which message boxes Form2 asks for after each button, each close request and each set of
 * ticked options. Each test scripts ScriptedMessageBox answers in the order the boxes will appear,
 * ticks options, then runs the dialog through showModalAndDrive. init and cleanup give each test a
 * fresh Form2. Expected boxes are written as Box values and compared through describe as lines, so
 * a mismatch shows which box differs.
 */
#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "platform/lookandfeel.h"
#include "tests/errordialog/errordialogdriver.h"
#include "tests/errordialog/errordialogfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Box
{
    QString text;
    QString caption;
    unsigned type;
};

const Box superBox{u"Das war die richtige Antwort! 100 Punkte!"_s, u"Super!"_s, 0x40};
const Box registryBox{u"Klar, kann ich machen, bringt aber nix"_s, u"Was? Neu schreiben?"_s, 0x30};
const Box refusalBox{u"Nix gibt's! Es wird nix gelöscht, ich bleib druff! ICH WILL NICHT GELÖSCHT WERDEN!"_s,
                     u"Nein, so geht's nicht!"_s, 0x15};
const Box insultBox{u"Du hast Zelvora 2000 beleidigt! Drücke OK für Entschuldigung!"_s,
                    u"ZelvoraKI.Feeling='Beleidigt'"_s, 0x30};
const Box dontKnowBox{u"Wa du wollen? Isch nix dötsch! Nix verstehe!"_s,
                      u"Version Conflict: Dötsch - Turkish"_s, 0x35};
// The boxes of CheckBox1 to CheckBox4, in the order they are tested.
const Box optionBoxes[] = {
    {u"Oooh, für die Grafik haben wir uns doch so viel Mühe gegeben! Drecksack!"_s,
     u"Ohne Grafik isses doof!"_s, 0x30},
    {u"Du wirst Abgesichert noch so oft brauchen, ich setze es als Standard."_s, u"Abgesichert"_s, 0x00},
    {u"Das ist eine gute Idee! Leider wird Zelvora 2000 auch nicht geladen. Naja."_s, u"Gute Idee"_s, 0x30},
    {u"Ohne Treiber? Nee, das geht nicht. Den Kameltreiber brauch ich!"_s, u"NoTriberLoad"_s, 0x00},
};

// Formats expected boxes into the same lines as the recorded requests, so both sides of a
// comparison look alike.
QStringList describe(const QList<Box>& boxes)
{
    QStringList result;
    for (const Box& box : boxes)
        result.append(describe(box.text, box.caption, box.type));
    return result;
}

// Maps check box numbers 1 to 4 onto optionBoxes, keeping the given order; {2, 3} gives the
// "Abgesichert" box, then the "Gute Idee" box.
QList<Box> optionBoxesFor(const QList<int>& ticked)
{
    QList<Box> result;
    for (int number : ticked)
        result.append(optionBoxes[number - 1]);
    return result;
}

} // namespace

// These declarations let QTest data columns hold Box and CloseBy values, including QList<Box>.
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(CloseBy)

class TestErrorDialogAnswers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LookAndFeel::apply(*qApp); }
    void init() { createErrorDialog(); }
    void cleanup() { destroyErrorDialog(); }

    void answers_data();
    void answers();
    void closeRequest_data();
    void closeRequest();
    void closeWhileRefusalBoxOpen_data();
    void closeWhileRefusalBoxOpen();
    void ticksKeptOnSecondShow();
};

void TestErrorDialogAnswers::answers_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<int>("buttonNumber");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<Box>>("expected");
    QTest::addColumn<bool>("closes");

    // `closes` says whether the button ends the dialog. When it does, the ticked options' boxes
    // follow the button's own boxes.
    QTest::newRow("Schon gut, nothing ticked")
        << QList<int>{} << 1 << QList<int>{} << QList<Box>{superBox} << true;
    QTest::newRow("Schon gut, then the ticked options")
        << QList<int>{2, 3} << 1 << QList<int>{} << (QList<Box>{superBox} + optionBoxesFor({2, 3})) << true;
    // Registry leaves the dialog open, so the ticked option's box does not come while it is open
    // and is not expected.
    QTest::newRow("Registry neu schreiben")
        << QList<int>{1} << 2 << QList<int>{} << QList<Box>{registryBox} << false;
    // Each retry brings the refusal box back. Cancel ends the loop with the insult box, and the
    // dialog stays open.
    QTest::newRow("Zelvora löschen, retry three times, then cancel")
        << QList<int>{} << 3 << QList<int>{IDRETRY, IDRETRY, IDRETRY, IDCANCEL}
        << QList<Box>{refusalBox, refusalBox, refusalBox, refusalBox, insultBox} << false;
    QTest::newRow("Zelvora löschen, cancel at once")
        << QList<int>{4} << 3 << QList<int>{IDCANCEL} << QList<Box>{refusalBox, insultBox} << false;
    QTest::newRow("Weiß auch nicht, cancel at once")
        << QList<int>{} << 4 << QList<int>{IDCANCEL} << QList<Box>{dontKnowBox} << true;
    QTest::newRow("Weiß auch nicht, retry twice, then cancel, one option ticked")
        << QList<int>{4} << 4 << QList<int>{IDRETRY, IDRETRY, IDCANCEL}
        << (QList<Box>{dontKnowBox, dontKnowBox, dontKnowBox} + optionBoxesFor({4})) << true;
}

void TestErrorDialogAnswers::answers()
{
    QFETCH(QList<int>, ticked);
    QFETCH(int, buttonNumber);
    QFETCH(QList<int>, script);
    QFETCH(QList<Box>, expected);
    QFETCH(bool, closes);

    ScriptedMessageBox boxes;
    for (int answer : script)
        boxes.answer(answer);
    // The boxes after the steered ones take their only button, and so do the ticked
    // options' boxes when the test has to close the dialog itself.
    boxes.answer(IDOK, int(expected.size() - script.size() + (closes ? 0 : ticked.size())));
    tick(ticked);

    const ModalRun run =
        showModalAndDrive(boxes, [&] { QTest::mouseClick(button(buttonNumber), Qt::LeftButton); });

    QCOMPARE(run.closedByItself, closes);
    // When the test had to close the dialog, the boxes shown afterwards come from that close, so
    // only those shown while the dialog was open are compared.
    QCOMPARE(closes ? describe(boxes.shown) : run.boxesWhileOpen, describe(expected));
    QVERIFY(Form2->isHidden());
}

void TestErrorDialogAnswers::closeRequest_data()
{
    QTest::addColumn<CloseBy>("how");
    QTest::addColumn<QList<int>>("ticked");

    QTest::newRow("close(), nothing ticked") << CloseBy::Method << QList<int>{};
    QTest::newRow("close box, nothing ticked") << CloseBy::CloseBox << QList<int>{};
    QTest::newRow("close(), all four ticked") << CloseBy::Method << QList<int>{1, 2, 3, 4};
    QTest::newRow("close box, all four ticked") << CloseBy::CloseBox << QList<int>{1, 2, 3, 4};
    QTest::newRow("close box, second and fourth ticked") << CloseBy::CloseBox << QList<int>{2, 4};
}

void TestErrorDialogAnswers::closeRequest()
{
    QFETCH(CloseBy, how);
    QFETCH(QList<int>, ticked);

    ScriptedMessageBox boxes;
    QList<bool> shownDuringOptionBoxes;
    for (qsizetype i = 0; i < ticked.size(); ++i)
        boxes.answer(IDOK, [&] { shownDuringOptionBoxes.append(Form2->isVisible()); });
    tick(ticked);

    const ModalRun run = showModalAndDrive(boxes, [&] { requestClose(how); });

    QVERIFY(run.closedByItself);
    QCOMPARE(describe(boxes.shown), describe(optionBoxesFor(ticked)));
    // The option boxes come while the dialog is still up; it hides after the last one.
    QCOMPARE(shownDuringOptionBoxes, QList<bool>(ticked.size(), true));
    QVERIFY(Form2->isHidden());
}

void TestErrorDialogAnswers::closeWhileRefusalBoxOpen_data()
{
    QTest::addColumn<CloseBy>("how");
    QTest::newRow("close()") << CloseBy::Method;
    QTest::newRow("close box") << CloseBy::CloseBox;
}

void TestErrorDialogAnswers::closeWhileRefusalBoxOpen()
{
    QFETCH(CloseBy, how);

    ScriptedMessageBox boxes;
    bool shownAfterRequest = false;
    bool shownDuringInsult = false;
    qsizetype boxesBeforeInsult = -1;
    // The answer to the first refusal box requests a close while that box is open. The dialog must
    // stay shown and the retry/cancel loop must go on.
    boxes.answer(IDRETRY, [&] {
        requestClose(how);
        shownAfterRequest = Form2->isVisible();
    });
    boxes.answer(IDRETRY);
    boxes.answer(IDCANCEL);
    boxes.answer(IDOK, [&] {
        shownDuringInsult = Form2->isVisible();
        // `shown` already includes the insult box itself, hence the minus one; a result of 3 means
        // the three refusal boxes came first.
        boxesBeforeInsult = boxes.shown.size() - 1;
    });
    boxes.answer(IDOK, 2); // the two options' boxes
    tick({1, 4});

    const ModalRun run = showModalAndDrive(boxes, [&] { QTest::mouseClick(button(3), Qt::LeftButton); });

    QVERIFY(run.closedByItself);
    QVERIFY(shownAfterRequest);
    QVERIFY(shownDuringInsult);
    // The close request neither cut the refusal loop short nor pulled the insult box forward.
    QCOMPARE(boxesBeforeInsult, 3);
    QCOMPARE(describe(boxes.shown),
             describe(QList<Box>{refusalBox, refusalBox, refusalBox, insultBox} + optionBoxesFor({1, 4})));
    QVERIFY(Form2->isHidden());
}

void TestErrorDialogAnswers::ticksKeptOnSecondShow()
{
    ScriptedMessageBox boxes;
    // That is two option boxes on the first close, and three boxes (super plus two options) on the
    // second show.
    boxes.answer(IDOK, 2 + 3);
    // The user ticks two options on the indicator, then leaves through the close box.
    showModalAndDrive(boxes, [] {
        QTest::mouseClick(checkBox(2), Qt::LeftButton, {}, QPoint(6, checkBox(2)->height() / 2));
        QTest::mouseClick(checkBox(3), Qt::LeftButton, {}, QPoint(6, checkBox(3)->height() / 2));
        requestClose(CloseBy::CloseBox);
    });
    QCOMPARE(describe(boxes.shown), describe(optionBoxesFor({2, 3})));

    QList<bool> ticksOnSecondShow;
    // The scripted answers carry over; only the record is cleared, so the second run's boxes are
    // compared on their own.
    boxes.shown.clear();
    showModalAndDrive(boxes, [&] {
        for (int number = 1; number <= 4; ++number)
            ticksOnSecondShow.append(checkBox(number)->isChecked());
        QTest::mouseClick(button(1), Qt::LeftButton);
    });

    // The ticks survive the hide, because Form2 is not recreated between shows and showing it
    // again does not reset them.
    QCOMPARE(ticksOnSecondShow, (QList<bool>{false, true, true, false}));
    QCOMPARE(describe(boxes.shown), describe(QList<Box>{superBox} + optionBoxesFor({2, 3})));
}

QTEST_MAIN(TestErrorDialogAnswers)
#include "tst_errordialoganswers.moc"

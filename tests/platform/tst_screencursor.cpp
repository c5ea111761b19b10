/*
 * Checks ScreenCursor, which puts a program-wide cursor override on forms and their controls and
 * removes it again with crDefault. Each test builds a form, applies overrides and reads back,
 * through shownBy, the shape each widget has set for itself. cleanup resets the override so that a
 * failing test does not leave it set for the next one.
 */
#include "platform/messagebox.h"
#include "platform/screencursor.h"
#include "tests/platform/boxdriver.h"
#include "tests/platform/testform.h"

#include <QLabel>
#include <QTest>

using namespace BoxDriver;

// Lets TCursor values serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TCursor)

namespace {

// A form with a plain control and one that shows a cursor of its own, as the memo does.
struct Fixture
{
    TestForm form;
    QLabel* textControl;

    Fixture()
    {
        form.create();
        textControl = new QLabel(QStringLiteral("Text"), &form);
        // A cursor of its own, which must come back once the override is removed.
        textControl->setCursor(Qt::IBeamCursor);
        form.show();
    }
};

// What a widget shows: its own shape, or nothing of its own (it follows its parent).
QString shownBy(const QWidget* widget)
{
    // Without WA_SetCursor the widget has no cursor set and follows its parent, so reporting its
    // shape would mislead.
    if (!widget->testAttribute(Qt::WA_SetCursor))
        return QStringLiteral("none");
    return QString::number(widget->cursor().shape());
}

// Shapes are compared as number strings, so that shownBy's "none" can be compared against them
// too.
QString shape(Qt::CursorShape shape)
{
    return QString::number(shape);
}

} // namespace

class ScreenCursorTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void overrideReachesFormAndAllItsControls_data();
    void overrideReachesFormAndAllItsControls();
    void formCreatedDuringAnOverrideShowsItAtOnce();
    void messageBoxesKeepTheirCursor();
    void controlsGetTheirOwnCursorBackAfterAnyOverride();
    void settingTheCurrentValueDoesNothing_data();
    void settingTheCurrentValueDoesNothing();
};

void ScreenCursorTest::cleanup()
{
    ScreenCursor::setCursor(crDefault);
}

void ScreenCursorTest::overrideReachesFormAndAllItsControls_data()
{
    QTest::addColumn<TCursor>("cursor");
    QTest::addColumn<int>("shape");
    QTest::newRow("hourglass") << crHourGlass << int(Qt::WaitCursor);
    QTest::newRow("arrow") << crArrow << int(Qt::ArrowCursor);
}

void ScreenCursorTest::overrideReachesFormAndAllItsControls()
{
    QFETCH(TCursor, cursor);
    QFETCH(int, shape);
    Fixture f;

    ScreenCursor::setCursor(cursor);

    QCOMPARE(ScreenCursor::cursor(), cursor);
    const QString expected = QString::number(shape);
    QCOMPARE(shownBy(&f.form), expected);
    QCOMPARE(shownBy(f.form.Button1), expected);
    QCOMPARE(shownBy(f.textControl), expected);

    ScreenCursor::setCursor(crDefault);

    // A window keeps WA_SetCursor after unsetCursor(); its own cursor is the arrow then.
    QCOMPARE(f.form.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(shownBy(f.form.Button1), QStringLiteral("none"));
    // The global qualifier reaches the helper, which the local int named shape hides in this
    // function.
    QCOMPARE(shownBy(f.textControl), ::shape(Qt::IBeamCursor));
}

// The error dialog is created after the hourglass is already set.
void ScreenCursorTest::formCreatedDuringAnOverrideShowsItAtOnce()
{
    ScreenCursor::setCursor(crHourGlass);
    TestForm form;
    form.create();

    // A form created after the override already shows it, with no further setCursor call.
    QCOMPARE(shownBy(&form), shape(Qt::WaitCursor));
    QCOMPARE(shownBy(form.Button1), shape(Qt::WaitCursor));

    ScreenCursor::setCursor(crDefault);
    QCOMPARE(shownBy(form.Button1), QStringLiteral("none"));
}

void ScreenCursorTest::messageBoxesKeepTheirCursor()
{
    Fixture f;
    QStringList shownInBox;
    QString shownOnForm;
    // The handler runs while the message box is open: it sets the hourglass, records what the box,
    // each of its children and the form show, then closes the box through its default button.
    whenOpen(QStringLiteral("Bitte warten"), [&](QMessageBox* box) {
        ScreenCursor::setCursor(crHourGlass);
        shownInBox.append(shownBy(box));
        for (const QWidget* child : box->findChildren<QWidget*>())
            shownInBox.append(shownBy(child));
        shownOnForm = shownBy(&f.form);
        click(box->defaultButton());
    });
    messageBox(QStringLiteral("Gleich geht's los"), QStringLiteral("Bitte warten"), MB_OK);

    QCOMPARE(shownOnForm, shape(Qt::WaitCursor));
    // More than one entry proves that the box's children were examined, not only the box itself.
    QVERIFY(shownInBox.size() > 1);
    QVERIFY2(!shownInBox.contains(shape(Qt::WaitCursor)), qPrintable(shownInBox.join(u' ')));
}

void ScreenCursorTest::controlsGetTheirOwnCursorBackAfterAnyOverride()
{
    Fixture f;

    ScreenCursor::setCursor(crHourGlass);
    // Switching straight from one override to another must not store the first override's shape as
    // the label's own cursor.
    ScreenCursor::setCursor(crArrow);
    QCOMPARE(shownBy(f.textControl), shape(Qt::ArrowCursor));
    ScreenCursor::setCursor(crDefault);

    QCOMPARE(shownBy(f.textControl), shape(Qt::IBeamCursor));
    QCOMPARE(shownBy(f.form.Button1), QStringLiteral("none"));
}

void ScreenCursorTest::settingTheCurrentValueDoesNothing_data()
{
    QTest::addColumn<TCursor>("cursor");
    QTest::newRow("hourglass") << crHourGlass;
    QTest::newRow("arrow") << crArrow;
}

void ScreenCursorTest::settingTheCurrentValueDoesNothing()
{
    QFETCH(TCursor, cursor);
    Fixture f;
    ScreenCursor::setCursor(cursor);
    // Set after the override, so a repeated setCursor that reapplied the override would overwrite
    // it.
    f.form.Button2->setCursor(Qt::CrossCursor);

    ScreenCursor::setCursor(cursor);

    QCOMPARE(shownBy(f.form.Button2), shape(Qt::CrossCursor));
}

QTEST_MAIN(ScreenCursorTest)
#include "tst_screencursor.moc"

/*
 * Checks the freshly built Form2 before any show: the window's title, position, size and font;
 * each control's class, geometry, font and text; and the memo's contents and scroll settings. It
 * also checks that resizing the window leaves every control where it was. Each test gets a new
 * Form2 from init. controls is data-driven, with one row per child, and uses the row's tag as the
 * object name to look up.
 */
#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "platform/lookandfeel.h"
#include "tests/errordialog/errordialogfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestErrorDialogLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LookAndFeel::apply(*qApp); }
    void init() { createErrorDialog(); }
    void cleanup() { destroyErrorDialog(); }

    void window();
    void controls_data();
    void controls();
    void memo();
    void resizingMovesNothing();
};

void TestErrorDialogLayout::window()
{
    // Creation alone must not show the dialog.
    QVERIFY(Form2->isHidden());
    QCOMPARE(Form2->windowTitle(), u"Ein klitzekleiner Error has occured"_s);
    QCOMPARE(Form2->pos(), QPoint(200, 108));
    QCOMPARE(Form2->size(), QSize(397, 323));
    QCOMPARE(Form2->font().family(), u"DejaVu Sans Condensed"_s);
    // The face found is the one we ship, not a stand-in: the labels' widths depend on it.
    QCOMPARE(QFontInfo(Form2->font()).family(), u"DejaVu Sans Condensed"_s);
    QCOMPARE(Form2->font().pixelSize(), 11);
    QVERIFY(!Form2->font().bold());
    QVERIFY(!Form2->windowIcon().isNull());
    // Different minimum and maximum sizes mean the window can be resized, which
    // resizingMovesNothing relies on.
    QVERIFY(Form2->minimumSize() != Form2->maximumSize());
}

void TestErrorDialogLayout::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // A label is as wide as its text's advances in the face it is drawn in, DejaVu Sans
    // Condensed at 11 pixels (the description's widths, 229, 215, 306 and 138, are the
    // same texts in the face the layout was first drawn with).

    QTest::newRow("Label1") << u"AutoSizeLabel"_s << QRect(8, 8, 226, 13)
                            << u"Fehler während des Ladens von Zelvora 2000!"_s;
    QTest::newRow("Label2") << u"AutoSizeLabel"_s << QRect(8, 24, 220, 13)
                            << u"Was haben Sie jetzt schon wieder angestellt?"_s;
    QTest::newRow("Label3") << u"AutoSizeLabel"_s << QRect(8, 40, 320, 13)
                            << u"Leider kann die tolle Oberfläche nicht so richtig geladen werden! "_s;
    QTest::newRow("Label4") << u"AutoSizeLabel"_s << QRect(8, 72, 142, 13)
                            << u"Das ist alles schiefgegangen:"_s;
    // The null text skips the text check, because the memo's content is checked in memo().
    QTest::newRow("Memo1") << u"QPlainTextEdit"_s << QRect(8, 88, 329, 177) << QString();
    QTest::newRow("Button1") << u"QPushButton"_s << QRect(8, 272, 75, 25) << u"Schon gut"_s;
    QTest::newRow("Button2") << u"QPushButton"_s << QRect(88, 272, 113, 25) << u"Registry neu schreiben"_s;
    QTest::newRow("Button3") << u"QPushButton"_s << QRect(208, 272, 89, 25) << u"Zelvora löschen"_s;
    QTest::newRow("Button4") << u"QPushButton"_s << QRect(304, 272, 89, 25) << u"Weiß auch nicht"_s;
    QTest::newRow("CheckBox1") << u"QCheckBox"_s << QRect(8, 304, 113, 17) << u"Grafik deaktivieren"_s;
    QTest::newRow("CheckBox2") << u"QCheckBox"_s << QRect(128, 304, 81, 17) << u"Abgesichert"_s;
    QTest::newRow("CheckBox3") << u"QCheckBox"_s << QRect(216, 304, 81, 17) << u"Gar nix laden"_s;
    QTest::newRow("CheckBox4") << u"QCheckBox"_s << QRect(304, 304, 89, 17) << u"Ohne Treiber"_s;
}

void TestErrorDialogLayout::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    // The data tag doubles as the object name, so every row name must match a child of Form2.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* control = Form2->findChild<QWidget*>(name);
    QVERIFY(control);
    // The control must be a direct child, so its geometry is in Form2's coordinates.
    QCOMPARE(control->parentWidget(), Form2);
    // className is the most derived class, so a row's kind must match exactly and a base class
    // would not pass.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->font().family(), u"DejaVu Sans Condensed"_s);
    QCOMPARE(control->font().pixelSize(), 11);
    QCOMPARE(control->geometry(), geometry);
    if (!text.isNull())
        QCOMPARE(control->property("text").toString(), text);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        // Buttons are neither default nor autoDefault, so none is marked as the dialog's default
        // button.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    if (auto* checkBox = qobject_cast<QCheckBox*>(control))
        QVERIFY(!checkBox->isChecked());
}

void TestErrorDialogLayout::memo()
{
    auto* memo = Form2->findChild<QPlainTextEdit*>(u"Memo1"_s);
    QVERIFY(memo);
    const QStringList lines{
        u"1. Zelvora wurde gestartet"_s,
        u"2. Ihre Grafikkarte ist nicht kompatibel"_s,
        u"3. Ihr Monitor auch nicht"_s,
        u"4. Eigentlich ist überhaupt nichts kompatibel"_s,
        u"5. Sie haben die Maus bewegt"_s,
        u"6. Ihre Tastatur ist falsch"_s,
        u"7. Error at 09h5:006e. Illegal Operation"_s,
        u"8. Befehl oder Dateiname nicht gefunden"_s,
        u"9. Diese Anwendung hat einen unerwünschten Befehl ausgeführt"_s,
        u"10. Nicht genug Speicher "_s,
        u"11. Virus detected: Kernel32.dll infected"_s,
        u"12. Ihr Computer ist sowieso viel zu langsam"_s,
        u"13. 22,34,55,43//int(72);start_zelvora(noerror.please)"_s,
    };
    // Splitting on newlines means a trailing newline would add an empty last element and fail the
    // comparison.
    QCOMPARE(memo->toPlainText().split(u'\n'), lines);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->frameShadow(), QFrame::Sunken);
    // The memo stays reachable with Tab and readable by keyboard although it is read-only; the
    // focus test expects it to take the first focus.
    QVERIFY(memo->focusPolicy() & Qt::TabFocus);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // Shown, it still has no bars, whatever the text needs.
    Form2->show();
    // A hidden widget's isVisible is false whatever its policy, so the bars are checked only after
    // the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QVERIFY(!memo->verticalScrollBar()->isVisible());
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    Form2->hide();
}

void TestErrorDialogLayout::resizingMovesNothing()
{
    QList<QRect> before;
    // Only direct children are taken, so every compared geometry is in Form2's coordinates.
    const auto children = Form2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children)
        before.append(child->geometry());

    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // One size is larger and one smaller than the 397 by 323 design size, so both growing and
    // shrinking are covered.
    for (const QSize size : {QSize(640, 480), QSize(200, 150)}) {
        Form2->resize(size);
        // This confirms the window took the size, so an unchanged layout cannot come from a
        // refused resize.
        QCOMPARE(Form2->size(), size);
        QList<QRect> after;
        for (const QWidget* child : children)
            after.append(child->geometry());
        QCOMPARE(after, before);
    }
    Form2->hide();
}

QTEST_MAIN(TestErrorDialogLayout)
#include "tst_errordialoglayout.moc"

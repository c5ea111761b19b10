#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "platform/lookandfeel.h"
#include "tests/errordialog/errordialogdriver.h"
#include "tests/errordialog/errordialogfixture.h"

#include <QApplication>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString focusedControl()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

} // namespace

class TestErrorDialogFocus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LookAndFeel::apply(*qApp); }
    void init() { createErrorDialog(); }
    void cleanup() { destroyErrorDialog(); }

    void focusAndTabOrder();
};

void TestErrorDialogFocus::focusAndTabOrder()
{
    // Stands in for the main window, active before and after each show, as in the program.
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

    // Asked of the widgets, not of QWindow: after a hide the dialog's QWindow counts as active
    // until the next activation arrives, but only the widgets' activation places the focus.
    const auto dialogIsActive = [] { return QApplication::activeWindow() == Form2; };
    ScriptedMessageBox boxes;
    QString focusOnFirstShow;
    QStringList tabCycle;
    showModalAndDrive(boxes, [&] {
        // The focus is placed when the window becomes active, which the platform reports later.
        QVERIFY(QTest::qWaitFor(dialogIsActive));
        focusOnFirstShow = focusedControl();
        QVERIFY(QApplication::focusWidget());
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabCycle.append(focusedControl());
        }
        // Back from Memo1 across the wrap: the focus is left on CheckBox3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        requestClose(CloseBy::CloseBox);
    });

    QTRY_COMPARE(QApplication::activeWindow(), &mainWindow);

    QString focusOnSecondShow;
    showModalAndDrive(boxes, [&] {
        QVERIFY(QTest::qWaitFor(dialogIsActive));
        focusOnSecondShow = focusedControl();
        requestClose(CloseBy::CloseBox);
    });

    QCOMPARE(focusOnFirstShow, u"Memo1"_s);
    QCOMPARE(tabCycle, (QStringList{u"Button1"_s, u"Button2"_s, u"Button3"_s, u"Button4"_s, u"CheckBox1"_s,
                                    u"CheckBox2"_s, u"CheckBox3"_s, u"CheckBox4"_s, u"Memo1"_s}));
    QCOMPARE(focusOnSecondShow, u"CheckBox3"_s);
    QVERIFY(boxes.shown.isEmpty()); // moving the focus ticks nothing
}

QTEST_MAIN(TestErrorDialogFocus)
#include "tst_errordialogfocus.moc"

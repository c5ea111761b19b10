#include "platform/accessibility.h"
#include "testform.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>

// The role a screen reader reads of a form: a dialog while it is shown modally, and from
// the start when its description says it is one, since a screen reader keeps the role
// it read first.
class TestFormRole : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installAccessibility(); }
    void roleBeforeDuringAndAfterModalShow_data();
    void roleBeforeDuringAndAfterModalShow();
};

void TestFormRole::roleBeforeDuringAndAfterModalShow_data()
{
    QTest::addColumn<bool>("describedAsDialog");
    QTest::addColumn<QAccessible::Role>("outside");
    QTest::newRow("a form") << false << QAccessible::Window;
    QTest::newRow("a form described as a dialog") << true << QAccessible::Dialog;
}

void TestFormRole::roleBeforeDuringAndAfterModalShow()
{
    QFETCH(bool, describedAsDialog);
    QFETCH(QAccessible::Role, outside);
    TestForm form;
    if (describedAsDialog)
        form.setProperty("dialog", true);
    form.create();
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(interface);
    QCOMPARE(interface->role(), outside);

    QAccessible::Role whileShown = QAccessible::NoRole;
    form.onButton1Click = [&] {
        whileShown = interface->role();
        form.close();
    };
    QTimer::singleShot(0, &form, [&] { form.Button1->click(); });
    form.ShowModal();
    QCOMPARE(whileShown, QAccessible::Dialog);
    QCOMPARE(interface->role(), outside);
}

QTEST_MAIN(TestFormRole)
#include "tst_formrole.moc"

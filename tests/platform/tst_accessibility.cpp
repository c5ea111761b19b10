#include "platform/lookandfeel.h"
#include "platform/messagebox.h"
#include "tests/platform/boxdriver.h"

#include <QAccessible>
#include <QMessageBox>

using namespace Qt::StringLiterals;

// What assistive technology gets of the boxes in-process: their caption, text and buttons,
// and the answer that pressing the default button through the accessible action gives.
// What a screen reader hears of the windows is read over AT-SPI by the end-to-end test.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LookAndFeel::apply(*qApp); }

    void boxReadableAndAnswerable_data();
    void boxReadableAndAnswerable();
};

namespace {

// Every interface below root, found by walking children as a screen reader does.
QList<QAccessibleInterface*> descendants(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> found;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        found.append(child);
        found.append(descendants(child));
    }
    return found;
}

} // namespace

void TestAccessibility::boxReadableAndAnswerable_data()
{
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("firstAnswer");
    QTest::newRow("OK with information icon") << unsigned(MB_OK | MB_ICONINFORMATION) << 1 << int(IDOK);
    QTest::newRow("abort, retry, ignore")
        << unsigned(MB_ABORTRETRYIGNORE | MB_ICONERROR) << 3 << int(IDABORT);
}

void TestAccessibility::boxReadableAndAnswerable()
{
    QFETCH(unsigned, type);
    QFETCH(int, buttons);
    QFETCH(int, firstAnswer);
    const QString text = u"Fehler während des Ladens von Zelvora 2000!"_s;
    const QString caption = u"Ein klitzekleiner Error has occured"_s;

    QString boxName;
    bool textFound = false;
    int buttonsFound = 0;
    BoxDriver::whenOpen(caption, [&](QMessageBox* box) {
        QAccessibleInterface* boxInterface = QAccessible::queryAccessibleInterface(box);
        boxName = boxInterface->text(QAccessible::Name);
        QAccessibleInterface* firstButton = nullptr;
        for (QAccessibleInterface* part : descendants(boxInterface)) {
            if (part->role() == QAccessible::StaticText &&
                (part->text(QAccessible::Name) == text || part->text(QAccessible::Description) == text))
                textFound = true;
            if (part->role() == QAccessible::Button) {
                ++buttonsFound;
                // The default button comes first, as on the screen.
                if (!firstButton && part->object() == box->defaultButton())
                    firstButton = part;
            }
        }
        if (firstButton && firstButton->actionInterface())
            firstButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        else
            box->done(0);
    });

    const int answer = messageBox(text, caption, type);
    QCOMPARE(boxName, caption);
    QVERIFY2(textFound, "the box's text is not exposed by any of its labels");
    QCOMPARE(buttonsFound, buttons);
    QCOMPARE(answer, firstAnswer);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

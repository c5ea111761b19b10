/*
 * Checks the accessibility tree Qt builds for the two forms and for the message boxes. Controls
 * are found by walking QAccessibleInterface children the way a screen reader would, then compared
 * with the widget of that object name. The fixture prepares the application once, then creates
 * fresh forms before each test and tears them down after it. The box test opens a real box through
 * messageBox and polls for it on a timer while that call blocks. It reads the box through its
 * interface and answers it by pressing the default button.
 */
#include "tests/mainwindow/mainwindowfixture.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

// What assistive technology sees: every control of both windows under its own name,
// and the boxes with their caption, text and buttons.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::prepareApplication(); }
    void init();
    void cleanup() { fixture_.tearDown(); }

    void controlReachableByName_data();
    void controlReachableByName();
    void everyNamedControlHasItsNameAsAccessibleName_data();
    void everyNamedControlHasItsNameAsAccessibleName();
    void boxReadableAndAnswerable_data();
    void boxReadableAndAnswerable();

private:
    MainWindowFixture fixture_;
};

namespace {

QWidget* formNamed(const QString& form)
{
    // Any name other than Form1 gives Form2.
    return form == "Form1"_L1 ? static_cast<QWidget*>(Form1) : static_cast<QWidget*>(Form2);
}

// Every interface below root, found by walking children as a screen reader does.
QList<QAccessibleInterface*> descendants(QAccessibleInterface* root)
{
    // Depth first, each child before its own children, so a control comes before its inner parts.
    // Null children are skipped. The interfaces belong to Qt's accessibility cache and are not
    // deleted here.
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

QAccessibleInterface* findByName(QWidget* window, const QString& name)
{
    // Returns the first match in walk order, or null when no interface has that name.
    const auto all = descendants(QAccessible::queryAccessibleInterface(window));
    for (QAccessibleInterface* candidate : all)
        if (candidate->text(QAccessible::Name) == name)
            return candidate;
    return nullptr;
}

QMessageBox* openBox()
{
    // Only a visible box counts, so a box already closed but not yet deleted is passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

void TestAccessibility::init()
{
    fixture_.setUp();
    // The forms are created only after setUp.
    fixture_.createForms();
}

void TestAccessibility::controlReachableByName_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    const auto row = [](const char* form, const char* name, QAccessible::Role role) {
        // Rows are named like Form1.Label1.
        QTest::addRow("%s.%s", form, name) << QString::fromLatin1(form) << QString::fromLatin1(name) << role;
    };
    row("Form1", "Image1", QAccessible::Client);
    row("Form1", "Panel1", QAccessible::Client);
    row("Form1", "BitBtn1", QAccessible::Button);
    row("Form1", "Button1", QAccessible::Button);
    row("Form1", "GroupBox1", QAccessible::Grouping);
    for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5"})
        row("Form1", label, QAccessible::StaticText);
    row("Form1", "Memo1", QAccessible::EditableText);
    for (const char* label : {"Label1", "Label2", "Label3", "Label4"})
        row("Form2", label, QAccessible::StaticText);
    row("Form2", "Memo1", QAccessible::EditableText);
    for (const char* button : {"Button1", "Button2", "Button3", "Button4"})
        row("Form2", button, QAccessible::Button);
    for (const char* option : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        row("Form2", option, QAccessible::CheckBox);
}

void TestAccessibility::controlReachableByName()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QWidget* window = formNamed(form);
    QAccessibleInterface* found = findByName(window, name);
    QVERIFY2(found, qPrintable(name + " not reachable from " + form));
    // The one control of that name in this window, not a namesake in the other one.
    QCOMPARE(found->object(), window->findChild<QWidget*>(name));
    // Besides being found, the control must present the role a screen reader uses to announce it.
    QCOMPARE(found->role(), role);
}

void TestAccessibility::everyNamedControlHasItsNameAsAccessibleName_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("main window") << u"Form1"_s;
    QTest::newRow("error dialog") << u"Form2"_s;
}

void TestAccessibility::everyNamedControlHasItsNameAsAccessibleName()
{
    QFETCH(QString, form);
    QWidget* window = formNamed(form);
    int named = 0;
    // findChildren is recursive, so controls inside panels and group boxes are checked too.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Qt's own parts of a control (viewports, scroll bars) carry qt_ names or none.
        if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"_L1))
            continue;
        ++named;
        QVERIFY2(findByName(window, control->objectName()),
                 qPrintable(control->objectName() + " has no accessible name of its own"));
    }
    // Keeps the test from passing with nothing checked if a form had no named controls.
    QVERIFY(named > 0);
}

void TestAccessibility::boxReadableAndAnswerable_data()
{
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("firstAnswer");
    // The only button is the default, so pressing it must answer IDOK.
    QTest::newRow("OK with information icon") << unsigned(MB_OK | MB_ICONINFORMATION) << 1 << int(IDOK);
    // With three buttons the default is expected to be Abort, the one the handler presses.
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
    fixture_.boxes.reset(); // the real boxes

    QString boxName;
    bool textFound = false;
    int buttonsFound = 0;
    // The timer can fire only while messageBox runs an event loop, so the box is read and answered
    // from inside that call.
    QTimer poll;
    poll.setInterval(10);
    // Captures locals by reference; they outlive every tick because the timer lives in the same
    // scope.
    connect(&poll, &QTimer::timeout, this, [&] {
        QMessageBox* box = openBox();
        if (!box)
            return;
        // Stopped first, so a later tick cannot act on the box again while it closes.
        poll.stop();
        QAccessibleInterface* boxInterface = QAccessible::queryAccessibleInterface(box);
        boxName = boxInterface->text(QAccessible::Name);
        QAccessibleInterface* firstButton = nullptr;
        for (QAccessibleInterface* part : descendants(boxInterface)) {
            // The text counts whether it is exposed as a label's name or as its description.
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
        // Pressing through the action interface answers as a user would. Without it, done(0) still
        // closes the box, so messageBox returns and the comparisons fail instead of the test
        // hanging.
        if (firstButton && firstButton->actionInterface())
            firstButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        else
            box->done(0);
    });
    poll.start();

    const int answer = messageBox(text, caption, type);
    QCOMPARE(boxName, caption);
    QVERIFY2(textFound, "the box's text is not exposed by any of its labels");
    QCOMPARE(buttonsFound, buttons);
    QCOMPARE(answer, firstAnswer);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

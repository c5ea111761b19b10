#include "platform/form.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <functional>

// What creating a form takes from its description: the handlers it names, all of them
// resolved at creation, and its place on screen.
class FormDescriptionTest : public QObject
{
    Q_OBJECT
private slots:
    void handlersAreBoundAtCreation();
    void missingHandlerFailsCreationBeforeOnCreate_data();
    void missingHandlerFailsCreationBeforeOnCreate();
    void formStandsWhereTheDescriptionPlacesIt();
    void handlerRunsWithNoFrameOfQtBelowTheErrorReport_data();
    void handlerRunsWithNoFrameOfQtBelowTheErrorReport();
};

namespace {

struct Description
{
    QByteArray onCreate = "FormCreate";
    QByteArray onClose = "FormClose";
    QByteArray buttonOnClick = "Button1Click";
    QByteArray labelOnClick;
    QVariant position;
};

// A form built from the description a test gives it: OnCreate and OnClose on the form,
// OnClick on a button and perhaps on a label.
class DescribedForm : public Form
{
    Q_OBJECT
public:
    explicit DescribedForm(const Description& description) : description_(description) {}

    QPushButton* Button1 = nullptr;
    int formCreateRuns = 0;
    int button1ClickRuns = 0;
    // Runs inside each handler when set.
    std::function<void()> probe;

public slots:
    void FormCreate()
    {
        ++formCreateRuns;
        runProbe();
    }
    void FormClose() { runProbe(); }
    void Button1Click()
    {
        ++button1ClickRuns;
        runProbe();
    }

protected:
    void loadDescription() override
    {
        setProperty("OnCreate", description_.onCreate);
        setProperty("OnClose", description_.onClose);
        if (description_.position.isValid())
            setProperty("position", description_.position);
        Button1 = new QPushButton(QStringLiteral("OK"), this);
        Button1->setProperty("OnClick", description_.buttonOnClick);
        auto* label = new QLabel(QStringLiteral("Hinweis"), this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setProperty("OnClick", description_.labelOnClick);
        resize(200, 100);
    }

private:
    void runProbe()
    {
        if (probe)
            probe();
    }

    Description description_;
};

// What a handler's exception would unwind through before runHandler catches it: the
// first frame of a Qt library on the way there, or nothing. The test program exports
// its symbols, so runHandler is found by name.
QString qtFrameBeforeRunHandler()
{
    void* frames[256];
    const int count = backtrace(frames, 256);
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info))
            continue;
        if (info.dli_sname && std::strncmp(info.dli_sname, "_Z10runHandler", 14) == 0)
            return {};
        if (info.dli_fname && std::strstr(info.dli_fname, "libQt6"))
            return QStringLiteral("%1 in %2")
                .arg(QLatin1String(info.dli_sname ? info.dli_sname : "?"), QLatin1String(info.dli_fname));
    }
    return QStringLiteral("runHandler is not on the stack");
}

} // namespace

Q_DECLARE_METATYPE(Description)

void FormDescriptionTest::handlersAreBoundAtCreation()
{
    DescribedForm form({});
    form.create();
    form.Button1->click();

    QCOMPARE(form.formCreateRuns, 1);
    QCOMPARE(form.button1ClickRuns, 1);
}

void FormDescriptionTest::missingHandlerFailsCreationBeforeOnCreate_data()
{
    QTest::addColumn<Description>("description");
    QTest::addColumn<QString>("reason");

    Description description;
    description.onCreate = "FormCreat";
    QTest::newRow("OnCreate") << description << "names a handler it does not have: FormCreat";
    description = {};
    description.onClose = "FormClosed";
    QTest::newRow("OnClose") << description << "names a handler it does not have: FormClosed";
    description = {};
    description.buttonOnClick = "Buton1Click";
    QTest::newRow("OnClick of a button") << description << "names a handler it does not have: Buton1Click";
    description = {};
    description.labelOnClick = "Button1Click";
    QTest::newRow("OnClick of a control that is no button")
        << description << "gives a click handler to Label1, which is no button";
}

void FormDescriptionTest::missingHandlerFailsCreationBeforeOnCreate()
{
    QFETCH(Description, description);
    QFETCH(QString, reason);
    DescribedForm form(description);

    QString error;
    try {
        form.create();
    } catch (const FormDescriptionError& failure) {
        error = QString::fromUtf8(failure.what());
    }

    QCOMPARE(error, QStringLiteral("The form description of DescribedForm ") + reason);
    QCOMPARE(form.formCreateRuns, 0);
}

void FormDescriptionTest::formStandsWhereTheDescriptionPlacesIt()
{
    Description description;
    description.position = QPoint(85, 75);
    DescribedForm form(description);
    form.create();
    form.show();

    QCOMPARE(form.pos(), QPoint(85, 75));
}

void FormDescriptionTest::handlerRunsWithNoFrameOfQtBelowTheErrorReport_data()
{
    QTest::addColumn<QString>("handler");
    QTest::newRow("OnCreate") << QStringLiteral("OnCreate");
    QTest::newRow("OnClick") << QStringLiteral("OnClick");
    QTest::newRow("OnClose") << QStringLiteral("OnClose");
}

// Qt's libraries are built without exceptions in mind: what a handler raises must reach
// runHandler, which reports it, through none of their frames.
void FormDescriptionTest::handlerRunsWithNoFrameOfQtBelowTheErrorReport()
{
    QFETCH(QString, handler);
    DescribedForm form({});
    QString fault = QStringLiteral("the handler did not run");
    form.probe = [&] { fault = qtFrameBeforeRunHandler(); };
    form.create();
    if (handler == QLatin1String("OnClick")) {
        fault = QStringLiteral("the handler did not run");
        form.Button1->click();
    } else if (handler == QLatin1String("OnClose")) {
        fault = QStringLiteral("the handler did not run");
        form.show();
        form.close();
        QTRY_VERIFY(!form.isVisible());
    }
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(FormDescriptionTest)
#include "tst_formdescription.moc"

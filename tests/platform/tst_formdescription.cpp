#include "platform/form.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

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

public slots:
    void FormCreate() { ++formCreateRuns; }
    void FormClose() {}
    void Button1Click() { ++button1ClickRuns; }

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
    Description description_;
};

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

QTEST_MAIN(FormDescriptionTest)
#include "tst_formdescription.moc"

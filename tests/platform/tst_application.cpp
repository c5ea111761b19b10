/*
 * Tests how the application object creates and runs forms: the window icon equals the 32×32 asset
 * image, CreateForm fills the given form reference before the form's create handler runs, the form
 * shows only once Run starts, and Run returns 0 after destroying its forms. A second test checks
 * that closing the main form ends the run after exactly one close handler call. The main function
 * builds the single Application and hands it by reference to the test object.
 */
#include "platform/application.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

// Runs inside the one Application a process may have, as the program does.
class TestApplication : public QObject
{
    Q_OBJECT
public:
    explicit TestApplication(Application& app) : app_(app) {}

private slots:
    void iconComesFromTheAssets();
    void referenceIsSetBeforeCreationAndFormShowsOnlyInRun();
    void closingTheMainFormEndsTheRun();

private:
    Application& app_;
};

namespace {

// Its description binds OnCreate and OnClose by name to the slots below, so the create handler can
// record what CreateForm has already done.
class TProbe : public Form
{
    Q_OBJECT
public:
    bool referenceSetInCreate = false;
    bool visibleInCreate = true;

public slots:
    void FormCreate();
    void FormClose();

protected:
    void loadDescription() override
    {
        setProperty("OnCreate", QByteArray("FormCreate"));
        setProperty("OnClose", QByteArray("FormClose"));
        resize(200, 100);
    }
};

// Filled by CreateForm; FormCreate compares it with this to prove the reference is set before
// creation handlers run.
TProbe* Probe = nullptr;
int probeCloses = 0;

void TProbe::FormCreate()
{
    referenceSetInCreate = Probe == this;
    visibleInCreate = isVisible();
}

void TProbe::FormClose()
{
    ++probeCloses;
}

} // namespace

void TestApplication::iconComesFromTheAssets()
{
    const QImage file(QStringLiteral(ZELVORA_SOURCE_DIR "/assets/icon.png"));
    QCOMPARE(file.size(), QSize(32, 32));
    const QImage shown = QApplication::windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), file.convertToFormat(QImage::Format_ARGB32));
}

void TestApplication::referenceIsSetBeforeCreationAndFormShowsOnlyInRun()
{
    app_.CreateForm(Probe);
    QPointer<TProbe> form = Probe;
    QVERIFY(form->referenceSetInCreate);
    QVERIFY(!form->visibleInCreate);
    QVERIFY(!form->isVisible());
    QCOMPARE(app_.mainForm(), form.data());

    bool visibleInRun = false;
    // A zero-delay timer fires only inside Run's event loop, so it sees the form as Run leaves it,
    // then terminate ends that loop.
    QTimer::singleShot(0, [&] {
        visibleInRun = form && form->isVisible();
        app_.terminate();
    });
    QCOMPARE(app_.Run(), 0);
    QVERIFY(visibleInRun);
    QVERIFY2(form.isNull(), "the forms are destroyed on the way out");
}

void TestApplication::closingTheMainFormEndsTheRun()
{
    app_.CreateForm(Probe);
    QPointer<TProbe> form = Probe;
    probeCloses = 0;
    bool timedOut = false;
    QTimer::singleShot(0, [&] { form->close(); });
    // Fallback exit after five seconds, so a close that fails to end the run shows up as timedOut
    // instead of hanging.
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QCoreApplication::exit(0);
    });
    QCOMPARE(app_.Run(), 0);
    QVERIFY(!timedOut);
    QCOMPARE(probeCloses, 1);
    QVERIFY(form.isNull());
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.setTitle(QStringLiteral("Zelvora 2000 Demo"));
    TestApplication test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"

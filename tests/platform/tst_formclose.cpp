/*
 * Checks how close() works on a form that is not shown modally. OnClose must run later, while the
 * form is still shown. A second close requested while the first OnClose waits in a message box
 * must run OnClose again, nested inside the first. closeAccepted must be emitted only after
 * OnClose, whether or not the form then hides.
 */
#include "platform/messagebox.h"
#include "tests/platform/boxdriver.h"
#include "tests/platform/testform.h"

#include <QTest>

using namespace BoxDriver;

// Closing a form that is not shown modally, with no application object: OnClose runs
// from the event loop, then the form hides.
class FormCloseTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void closeRunsOnCloseFromTheEventLoopThenHides();
    void secondCloseWhileTheFirstOnCloseWaitsIsNotSwallowed();
    void acceptedCloseIsAnnouncedAfterOnClose_data();
    void acceptedCloseIsAnnouncedAfterOnClose();
};

void FormCloseTest::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void FormCloseTest::closeRunsOnCloseFromTheEventLoopThenHides()
{
    TestForm form;
    form.create();
    form.show();
    bool visibleDuringOnClose = false;
    form.onFormClose = [&] { visibleDuringOnClose = form.isVisible(); };

    form.close();
    // Sampled before any event is processed: the close is only queued, so OnClose has not run and
    // the form is still shown.
    const int runsRightAfterRequest = form.formCloseRuns;
    const bool visibleRightAfterRequest = form.isVisible();
    QTRY_COMPARE(form.formCloseRuns, 1);

    QCOMPARE(runsRightAfterRequest, 0);
    QVERIFY(visibleRightAfterRequest);
    QVERIFY(visibleDuringOnClose);
    QVERIFY(!form.isVisible());
}

void FormCloseTest::secondCloseWhileTheFirstOnCloseWaitsIsNotSwallowed()
{
    TestForm form;
    form.create();
    form.show();
    QStringList events;
    form.onFormClose = [&] {
        // formCloseRuns has already been counted when OnClose runs, so the two runs are captioned
        // Abschied 1 and Abschied 2.
        const QString caption = QStringLiteral("Abschied %1").arg(form.formCloseRuns);
        messageBox(QStringLiteral("Tschüss"), caption);
        events.append(caption + QStringLiteral(" answered"));
    };

    bool bothOpen = false;
    whenOpen(QStringLiteral("Abschied 1"), [&](QMessageBox* first) {
        whenOpen(QStringLiteral("Abschied 2"), [&, first](QMessageBox* second) {
            bothOpen = first->isVisible() && second->isVisible();
            click(second->defaultButton());
            // The inner box is answered first, so the second OnClose finishes before the first,
            // which gives the expected order of events.
            click(first->defaultButton());
        });
        // This second close comes while the first farewell box is still open, and its OnClose
        // opens the second box on top.
        form.close();
    });
    form.close();
    QTRY_COMPARE(events.size(), 2);

    QVERIFY(bothOpen);
    QCOMPARE(events, QStringList({"Abschied 2 answered", "Abschied 1 answered"}));
    QCOMPARE(form.formCloseRuns, 2);
    QVERIFY(!form.isVisible());
}

void FormCloseTest::acceptedCloseIsAnnouncedAfterOnClose_data()
{
    QTest::addColumn<bool>("hidesWhenClosed");
    QTest::newRow("a form that hides") << true;
    // With hiding turned off the form stays shown after an accepted close, both when the signal
    // arrives and afterwards.
    QTest::newRow("the main form, which stays until the program ends") << false;
}

void FormCloseTest::acceptedCloseIsAnnouncedAfterOnClose()
{
    QFETCH(bool, hidesWhenClosed);
    TestForm form;
    form.create();
    form.setHidesWhenClosed(hidesWhenClosed);
    form.show();
    int announcements = 0;
    int runsWhenAnnounced = -1;
    bool visibleWhenAnnounced = false;
    connect(&form, &Form::closeAccepted, this, [&] {
        ++announcements;
        runsWhenAnnounced = form.formCloseRuns;
        visibleWhenAnnounced = form.isVisible();
    });

    form.close();
    QTRY_COMPARE(announcements, 1);

    QCOMPARE(runsWhenAnnounced, 1);
    QCOMPARE(visibleWhenAnnounced, !hidesWhenClosed);
    QCOMPARE(form.isVisible(), !hidesWhenClosed);
}

QTEST_MAIN(FormCloseTest)
#include "tst_formclose.moc"

#pragma once

#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "mainwindow/Zelvora2000_Demo_Main.h"
#include "platform/lookandfeel.h"
#include "platform/screencursor.h"
#include "tests/support/scriptedmessagebox.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <memory>

// Builds the two windows as start-up does, Form1 (whose creation shows the welcome box)
// and then Form2, with every box answered from a script; afterwards puts the shared
// state (counter, random source, cursor) back the way the program starts.
class MainWindowFixture
{
public:
    // What the application object would do: the look, and the title the error report shows.
    static void prepareApplication()
    {
        LookAndFeel::apply(*qApp);
        QCoreApplication::setApplicationName(QStringLiteral("Zelvora 2000 Demo"));
    }

    void setUp() { boxes = std::make_unique<ScriptedMessageBox>(); }

    void createForms(int welcomeAnswer = IDIGNORE, std::function<void()> whileWelcomeOpen = {})
    {
        boxes->answer(welcomeAnswer, std::move(whileWelcomeOpen));
        buildForms();
    }

    // For tests that script the boxes of start-up themselves.
    static void buildForms()
    {
        Form1 = new TForm1;
        Form1->create();
        Form2 = new TForm2;
        Form2->create();
    }

    void tearDown()
    {
        delete Form2;
        Form2 = nullptr;
        delete Form1;
        Form1 = nullptr;
        StepCounter = 0;
        Random = RandomSource();
        Timer::setTimerLimitForTesting(-1);
        ScreenCursor::setCursor(crDefault);
        boxes.reset();
    }

    template <class T> static T* control(const char* name)
    {
        return Form1->findChild<T*>(QString::fromLatin1(name));
    }

    // The crash ticks place the controls from the clock; tests fix the time of day.
    static void setUtcTime(QTime time)
    {
        const std::uint32_t msecs = time.msecsSinceStartOfDay();
        Random.setClock([msecs] { return msecs; });
    }

    std::unique_ptr<ScriptedMessageBox> boxes;
};

// The controls both sequences change: the status line and the "KI Info" box.
inline QPushButton* statusLine()
{
    return MainWindowFixture::control<QPushButton>("Button1");
}

inline QGroupBox* infoBox()
{
    return MainWindowFixture::control<QGroupBox>("GroupBox1");
}

#pragma once

#include "mainwindow/randomsource.h"
#include "platform/form.h"
#include "platform/timer.h"

#include <cstdint>
#include <memory>

namespace Ui {
class TForm1;
}

// The main window: the fake boot screen with the boot sequence (Timer1) and the
// crash demo set off by the Start button (Timer2).
class TForm1 : public Form
{
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;

public slots:
    void FormCreate();
    void FormClose();
    void Timer1Timer();
    void BitBtn1Click();
    void Timer2Timer();

protected:
    void loadDescription() override;

private:
    // One of the 200 characters the Start button scatters over the picture.
    void drawRandomCharacter();

    std::unique_ptr<Ui::TForm1> ui_;
};

extern TForm1* Form1;

// Shared by the boot ticks, the crash ticks and the Start button.
extern std::int32_t StepCounter;

// The program's one random source, used by the crash demo.
extern RandomSource Random;

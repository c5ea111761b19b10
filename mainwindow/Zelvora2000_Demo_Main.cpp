/*
 * Runs the fake boot screen and the crash demo on two timers that share StepCounter. FormCreate
 * shows the welcome box, sets the hourglass and enables Timer1, whose ticks step through Button1's
 * texts, open Form2 modally at 52 and reveal GroupBox1 at 68. BitBtn1Click sets the counter back
 * to 0, enables Timer2 and scatters 200 characters into Image1; each Timer2 tick moves Panel1 and
 * GroupBox1 to places drawn from Random until the count reaches 100. Timer1 is never stopped for
 * good, so after Start both timers advance the counter.
 */
#include "mainwindow/Zelvora2000_Demo_Main.h"
#include "ui_Zelvora2000_Demo_Main.h"

#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "platform/checkedarithmetic.h"
#include "platform/messagebox.h"
#include "platform/screencursor.h"

#include <functional>

using namespace Qt::StringLiterals;

TForm1* Form1 = nullptr;
std::int32_t StepCounter = 0;
RandomSource Random;

TForm1::TForm1() : ui_(std::make_unique<Ui::TForm1>()) {}

TForm1::~TForm1() = default;

void TForm1::loadDescription()
{
    ui_->setupUi(this);
    // FormCreate and BitBtn1Click enable these through the pointers, so loadDescription must have
    // run before either.
    Timer1 = new Timer(500, std::bind_front(&TForm1::Timer1Timer, this), this);
    Timer2 = new Timer(10, std::bind_front(&TForm1::Timer2Timer, this), this);
}

void TForm1::FormCreate()
{
    messageBox(u"Herzlichen Glückwunsch! Sie starten die Zelvora 2000 Demo!"_s, u"Alpha_Welcome_Box"_s,
               MB_ABORTRETRYIGNORE);
    ScreenCursor::setCursor(crHourGlass);
    Timer1->setEnabled(true);
}

void TForm1::FormClose()
{
    messageBox(u"(c) 2000 Truxy Boy & die Korvantis-Bande - www.korvantis.example.org"_s,
               u"Wir haben Truxy Boy doch alle gern ;)"_s, MB_OK);
}

void TForm1::Timer1Timer()
{
    Inc(StepCounter);
    // Every test is for one exact count: a count that Timer2's ticks carry past a value skips that
    // step entirely.
    if (StepCounter == 1)
        ui_->Button1->show();
    if (StepCounter == 8)
        ui_->Button1->setText(u"Sie können ruhig mal aufs Klo gehen, das hier dauert noch..."_s);
    if (StepCounter == 16)
        ui_->Button1->setText(u"Haben Sie etwa geglaubt, alles würde SCHNELLER werden???"_s);
    if (StepCounter == 24)
        ui_->Button1->setText(u"Wenn nicht bald was passiert, rufen Sie die Korvantis Hotline an!"_s);
    if (StepCounter == 32)
        ui_->Button1->setText(u"Nicht einschlafen!"_s);
    if (StepCounter == 40)
        ui_->Button1->setText(u"Kaufen Sie alles von Korvantis! JETZT! SOFORT!"_s);
    if (StepCounter == 52) {
        // Timer1 stays disabled until ShowModal returns; Timer2 is left as it is.
        Timer1->setEnabled(false);
        Form2->ShowModal();
        Timer1->setEnabled(true);
    }
    // Tested again on purpose: crash ticks may have moved the counter while the dialog was open.
    if (StepCounter == 52)
        ui_->Button1->setText(u"Error: System ist instabil, virtuelle Zelvora 2000 KI beleidigt!"_s);
    if (StepCounter == 60)
        ui_->Button1->setText(u"Zelvora trotzdem geladen (was ein Glück)"_s);
    if (StepCounter == 68) {
        // After a Start press resets the counter, Timer1 passes these counts again, but each
        // Timer2 tick hides Button1 once more.
        ui_->Button1->hide();
        ui_->GroupBox1->show();
        ScreenCursor::setCursor(crArrow);
    }
}

void TForm1::BitBtn1Click()
{
    ui_->Panel1->setCaption(u"Start wurde gedrückt! So ein Mist! Dieses Feature wurde noch nicht integriert! "
                            u"Das zieht Fehler nach sich!"_s);
    ui_->Label1->setText(u"Stimmung: -999999"_s);
    ui_->Label2->setText(u"Fehler pro Sekunde: 5478"_s);
    ui_->Label3->setText(u"Speicher frei: -2000"_s);
    ui_->Label5->setText(u"Hunger: Extrem"_s);
    messageBox(u"Fehler Nr. 1: Zelvora abgestürzt"_s, u"Fehler"_s, MB_ABORTRETRYIGNORE | MB_ICONERROR);
    Form1->setWindowTitle(u"Zelvora 2000 Abstürz-Demo"_s);
    Timer2->setEnabled(true);
    StepCounter = 0;
    ui_->Button1->hide();
    // Each character makes three draws from Random, so one press advances its state by 600 draws.
    for (int i = 0; i < 200; ++i)
        drawRandomCharacter();
}

void TForm1::Timer2Timer()
{
    ui_->Button1->hide();
    Inc(StepCounter);
    // The placement reseeds Random from the clock, so ticks in the same millisecond of the day get
    // the same places.
    const RandomSource::CrashTickPlacement placement = Random.nextCrashTickPlacement();
    ui_->Panel1->move(placement.strip.left, placement.strip.top);
    ui_->GroupBox1->move(placement.box.left, placement.box.top);
    // "100 or more", not exactly 100: a boot tick between two crash ticks can carry the
    // count past 100, and the strip and the box would then jump for the rest of the run.
    if (StepCounter >= 100) {
        Timer2->setEnabled(false);
        messageBox(u"Wir hoffen, diese Demo hat Ihnen gefallen. Ihr Korvantis-Team."_s, u"Auf Wiedersehen"_s,
                   MB_OK);
        ui_->Label1->setText(u"Stimmung: 56"_s);
        ui_->Label2->setText(u"Fehler pro Sekunde: 0"_s);
        ui_->Label3->setText(u"Speicher frei: 32768"_s);
        ui_->Label5->setText(u"Hunger: Nicht vorhanden"_s);
        ui_->Memo1->show();
    }
}

void TForm1::drawRandomCharacter()
{
    const RandomSource::ScatteredCharacter character = Random.nextScatteredCharacter();
    // A text of length one for every code, code 0 included.
    ui_->Image1->textOut(character.x, character.y, QByteArray(1, static_cast<char>(character.code)));
}

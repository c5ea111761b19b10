/*
 * Answers the buttons of the fake error report with joke boxes through messageBox. ui_ is made and
 * set up only in loadDescription, so FormClose, which reads the four check boxes, needs that to
 * have run first.
 */
#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "ui_Zelvora2000_Demo_ErrorForm.h"

#include "platform/messagebox.h"

using namespace Qt::StringLiterals;

// Button1Click and Button4Click close the form through this pointer rather than through this, so
// it must point at the shown form before either button is pressed.
TForm2* Form2 = nullptr;

TForm2::TForm2() = default;

TForm2::~TForm2() = default;

void TForm2::loadDescription()
{
    ui_ = std::make_unique<Ui::TForm2>();
    ui_->setupUi(this);
}

void TForm2::Button1Click()
{
    messageBox(u"Das war die richtige Antwort! 100 Punkte!"_s, u"Super!"_s, MB_ICONINFORMATION);
    Form2->close();
}

void TForm2::Button2Click()
{
    messageBox(u"Klar, kann ich machen, bringt aber nix"_s, u"Was? Neu schreiben?"_s, MB_ICONWARNING);
}

void TForm2::Button3Click()
{
    // Retry shows the same box again; any other answer leaves the loop for the second box, and the
    // form stays open.
    while (messageBox(u"Nix gibt's! Es wird nix gelöscht, ich bleib druff! ICH WILL NICHT GELÖSCHT WERDEN!"_s,
                      u"Nein, so geht's nicht!"_s, MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY) {
    }
    messageBox(u"Du hast Zelvora 2000 beleidigt! Drücke OK für Entschuldigung!"_s,
               u"ZelvoraKI.Feeling='Beleidigt'"_s, MB_ICONWARNING);
}

void TForm2::Button4Click()
{
    while (messageBox(u"Wa du wollen? Isch nix dötsch! Nix verstehe!"_s,
                      u"Version Conflict: Dötsch - Turkish"_s, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
    }
    Form2->close();
}

// Each ticked option gets a box of its own, in order from one to four; with none ticked, closing
// shows nothing.
void TForm2::FormClose()
{
    if (ui_->CheckBox1->isChecked())
        messageBox(u"Oooh, für die Grafik haben wir uns doch so viel Mühe gegeben! Drecksack!"_s,
                   u"Ohne Grafik isses doof!"_s, MB_ICONWARNING);
    if (ui_->CheckBox2->isChecked())
        messageBox(u"Du wirst Abgesichert noch so oft brauchen, ich setze es als Standard."_s,
                   u"Abgesichert"_s, MB_OK);
    if (ui_->CheckBox3->isChecked())
        messageBox(u"Das ist eine gute Idee! Leider wird Zelvora 2000 auch nicht geladen. Naja."_s,
                   u"Gute Idee"_s, MB_ICONWARNING);
    if (ui_->CheckBox4->isChecked())
        messageBox(u"Ohne Treiber? Nee, das geht nicht. Den Kameltreiber brauch ich!"_s, u"NoTriberLoad"_s,
                   MB_OK);
}

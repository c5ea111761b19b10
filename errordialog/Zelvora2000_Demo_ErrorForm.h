#pragma once

#include "platform/form.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The fake error report shown at boot step 52: every answer is a joke box, two of
// the buttons close it, and the ticked options each get a box of their own on close.
class TForm2 : public Form
{
    Q_OBJECT
public:
    TForm2();
    ~TForm2() override;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose();

protected:
    void loadDescription() override;

private:
    std::unique_ptr<Ui::TForm2> ui_;
};

extern TForm2* Form2;

#pragma once

#include "platform/form.h"

#include <QPushButton>
#include <functional>

// A small form built the way a description builds one: two buttons bound to their
// handlers by name, and a close handler. Each test says what the handlers do.
class TestForm : public Form
{
    Q_OBJECT
public:
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    std::function<void()> onButton1Click;
    std::function<void()> onButton2Click;
    std::function<void()> onFormClose;
    int formCloseRuns = 0;

public slots:
    void Button1Click() { call(onButton1Click); }
    void Button2Click() { call(onButton2Click); }
    void FormClose()
    {
        ++formCloseRuns;
        call(onFormClose);
    }

protected:
    void loadDescription() override
    {
        setProperty("OnClose", QByteArrayLiteral("FormClose"));
        Button1 = new QPushButton(QStringLiteral("Schließen"), this);
        Button1->setGeometry(8, 8, 75, 25);
        Button1->setProperty("OnClick", QByteArrayLiteral("Button1Click"));
        Button2 = new QPushButton(QStringLiteral("Weiter"), this);
        Button2->setGeometry(88, 8, 75, 25);
        Button2->setProperty("OnClick", QByteArrayLiteral("Button2Click"));
        resize(200, 100);
    }

private:
    static void call(const std::function<void()>& handler)
    {
        if (handler)
            handler();
    }
};

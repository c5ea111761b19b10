#pragma once

#include <QPushButton>
#include <QWidget>

// Another window of the program with one button, to see whether it takes input.
struct OtherWindow
{
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Noch eins"), &window);
    int clicks = 0;

    OtherWindow()
    {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }
};

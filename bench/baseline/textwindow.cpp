// A reference, not a yardstick: the bare window again, but sized from a line of text
// before it is shown, as every dialog and message box is. Its fonts are loaded before
// it maps, where the bare window loads none at all.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Herzlichen Glückwunsch!"));
    window.setWindowTitle(QStringLiteral("Bare Qt window with text"));
    window.resize(window.sizeHint().expandedTo(QSize(640, 480)));
    window.show();
    return app.exec();
}

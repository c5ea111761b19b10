// The yardstick for start-up: a bare Qt Widgets program that does what ours must do
// before and after its welcome box, and nothing else. It shows one non-modal box
// with Abort, Retry and Ignore and a one-line text; once that is answered, a
// 640x480 window with an 8-bit indexed picture. Built with BARE_ENTRY_WINDOW it first
// maps a 1x1 window, as ours maps its taskbar entry before the box: the floor that
// order sets.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <cstring>

namespace {

// A sky-like gradient of 65 colours: indexed like the real background, not read
// from the program's own files.
QImage indexedPicture()
{
    QImage picture(640, 480, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 65; ++i)
        colours.append(qRgb(62 + i * 106 / 64, 124 + i * 80 / 64, 208 + i * 32 / 64));
    picture.setColorTable(colours);
    for (int y = 0; y < picture.height(); ++y)
        memset(picture.scanLine(y), y * 65 / picture.height(), picture.width());
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
#ifdef BARE_ENTRY_WINDOW
    QWidget entry(nullptr, Qt::Window | Qt::FramelessWindowHint);
    entry.setWindowTitle(QStringLiteral("Bare Qt entry"));
    entry.setAttribute(Qt::WA_ShowWithoutActivating);
    entry.setGeometry(-100, -100, 1, 1);
    entry.show();
#endif
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Bare Qt box"),
                    QStringLiteral("Herzlichen Glückwunsch! Sie starten ein bloßes Qt-Programm!"),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    box.setWindowModality(Qt::NonModal);

    QLabel window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    QObject::connect(&box, &QMessageBox::finished, &window, [&window] {
        window.setPixmap(QPixmap::fromImage(indexedPicture()));
        window.resize(640, 480);
        window.show();
    });
    box.show();
    return app.exec();
}

// Draws the program's three pictures and writes them into the folder named on the
// command line. Everything is computed from fixed numbers, so a rerun gives the
// same pictures.
#include "assets/emblem.h"
#include "assets/sky.h"

#include <QDir>
#include <cstdio>

namespace {

bool save(const QImage& image, const QDir& folder, const char* name, const char* format)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (image.save(path, format))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = save(drawBackground(), folder, "background.bmp", "BMP") &&
                         save(drawGlyph(), folder, "startglyph.bmp", "BMP") &&
                         save(drawIcon(), folder, "icon.png", "PNG");
    return written ? 0 : 1;
}

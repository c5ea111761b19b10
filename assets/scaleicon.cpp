// Enlarges the 32 x 32 icon for the larger sizes of the desktop's icon theme. Each
// pixel becomes a block of whole pixels (nearest neighbour), so the lettering stays
// as crisp as the original's instead of being blurred.
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.png> <size> <output.png>\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    bool isNumber = false;
    const int size = QString::fromLatin1(argv[2]).toInt(&isNumber);
    if (!isNumber || size < icon.width() || size < icon.height()) {
        std::fprintf(stderr, "size %s is not a size above the icon's\n", argv[2]);
        return 2;
    }
    const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

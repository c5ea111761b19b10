#include "platform/imagefile.h"

#include <QFileInfo>
#include <QImageReader>

QImage readImageFile(const QString& path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // A name that does not tell the format: the slow way, which looks inside.
    if (image.isNull())
        image = QImage(path);
    return image;
}

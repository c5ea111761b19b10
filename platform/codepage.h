#pragma once

#include <QByteArrayView>
#include <QString>

// The program's texts are 8-bit text in code page 1252.
QString cp1252ToUnicode(QByteArrayView text);

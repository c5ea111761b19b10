#include "platform/codepage.h"

#include <QStringDecoder>
#include <array>

namespace {

// One character per code, built once. The decoder may leave the five codes that the
// code page does not define undecoded or replaced; those keep their own code point,
// so every byte still stands for exactly one character.
std::array<QChar, 256> buildTable()
{
    std::array<QChar, 256> table;
    for (int code = 0; code < 256; ++code) {
        QStringDecoder decoder("windows-1252");
        const char byte = static_cast<char>(code);
        const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        const bool single = decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter;
        table[code] = single ? decoded.at(0) : QChar(code);
    }
    return table;
}

} // namespace

QString cp1252ToUnicode(QByteArrayView text)
{
    static const std::array<QChar, 256> table = buildTable();
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = table[static_cast<unsigned char>(text[i])];
    return result;
}

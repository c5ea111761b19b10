#include "platform/codepage.h"

#include <QStringDecoder>
#include <array>

namespace {

QStringDecoder decoderFor(const char* name)
{
    QStringDecoder decoder(name);
    if (!decoder.isValid())
        throw CodePageMissingError(std::string("This Qt has no decoder for the code page ") + name +
                                   ", which the program's texts are written in: Qt decodes it only "
                                   "when built with ICU.");
    return decoder;
}

// One character per code, from one decode of all 256 codes, built on first use. A
// single-byte code page decodes each byte to one character; the five codes it does
// not define come back as themselves or as the replacement character, and keep their
// own code point, so every byte still stands for exactly one character. (A decoder
// that dropped them would shift the rest; every code then keeps its own code point.)
std::array<QChar, 256> buildTable()
{
    QByteArray codes(256, Qt::Uninitialized);
    for (int code = 0; code < 256; ++code)
        codes[code] = static_cast<char>(code);
    const QString decoded = decoderFor("windows-1252").decode(codes);
    const bool aligned = decoded.size() == codes.size();
    std::array<QChar, 256> table;
    for (int code = 0; code < 256; ++code) {
        const QChar character = aligned ? decoded.at(code) : QChar(QChar::ReplacementCharacter);
        table[code] = character == QChar::ReplacementCharacter ? QChar(code) : character;
    }
    return table;
}

} // namespace

void requireCodePage(const char* name)
{
    decoderFor(name);
}

QString cp1252ToUnicode(QByteArrayView text)
{
    static const std::array<QChar, 256> table = buildTable();
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = table[static_cast<unsigned char>(text[i])];
    return result;
}

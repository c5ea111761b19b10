#pragma once

#include <QByteArrayView>
#include <QString>
#include <stdexcept>

// The program's texts are 8-bit text in code page 1252.
QString cp1252ToUnicode(QByteArrayView text);

// This Qt cannot decode a code page the program needs (Qt's decoders for the old code
// pages come with ICU). A fault of the installation, found at start-up: the texts
// would otherwise come out as wrong characters.
class CodePageMissingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raises CodePageMissingError unless Qt has a decoder for the named code page. The
// application object asks for code page 1252 at start-up, before any text is shown.
void requireCodePage(const char* name = "windows-1252");

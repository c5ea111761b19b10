#pragma once

#include <QString>
#include <stdexcept>

// The run-time errors a handler can raise. Their messages are the platform's own
// German wording, shown verbatim by the error report.
class PlatformError : public std::runtime_error
{
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class IntegerOverflowError : public PlatformError
{
public:
    IntegerOverflowError() : PlatformError(QStringLiteral("Integer-Überlauf")) {}
};

class OutOfResourcesError : public PlatformError
{
public:
    explicit OutOfResourcesError(const QString& message) : PlatformError(message) {}
};

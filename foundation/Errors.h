// The two exception types of the system: an error that carries the user's message, and the silent
// abort that ends a command without a message (the top level swallows it).
#pragma once

#include <QString>
#include <exception>
#include <string>

class EntivaError : public std::exception {
public:
    explicit EntivaError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}
    const QString& message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

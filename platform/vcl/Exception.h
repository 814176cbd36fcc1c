#pragma once
// The root of the class library's exceptions: an error with a message text.

#include "vcl/System.h"

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(String message);

    const String& Message() const { return FMessage; }
    void SetMessage(const String& message) { FMessage = message; }

    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    String FMessage;
};

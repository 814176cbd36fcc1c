#pragma once
// Raised when an ini file cannot be read or written.

#include "vcl/Exception.h"

class EIniFileException : public Exception
{
public:
    using Exception::Exception;
};

#pragma once
// Raised when text cannot be converted to a number, date or other value.

#include "vcl/Exception.h"

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

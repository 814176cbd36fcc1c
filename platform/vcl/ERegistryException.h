#pragma once
// Raised by TRegistry when a value cannot be read or written as asked.

#include "vcl/Exception.h"

class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

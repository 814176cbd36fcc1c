#pragma once
// Raised when memory cannot be allocated.

#include "vcl/Exception.h"

class EOutOfMemory : public Exception
{
public:
    using Exception::Exception;
};

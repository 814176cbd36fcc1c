#pragma once
// Raised for a list index out of range and other list misuse.

#include "vcl/Exception.h"

class EListError : public Exception
{
public:
    using Exception::Exception;
};

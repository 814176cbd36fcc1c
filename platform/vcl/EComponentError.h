#pragma once
// Raised for component naming and ownership errors.

#include "vcl/Exception.h"

class EComponentError : public Exception
{
public:
    using Exception::Exception;
};

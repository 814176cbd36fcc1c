#pragma once
// Raised for an access through an invalid pointer or a deleted object.

#include "vcl/Exception.h"

class EAccessViolation : public Exception
{
public:
    using Exception::Exception;
};

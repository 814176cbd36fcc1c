#pragma once
// Raised for an operation that the object's current state does not allow.

#include "vcl/Exception.h"

class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

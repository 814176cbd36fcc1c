#pragma once
// Raised when a variant's value cannot be converted to the type asked for.

#include "vcl/Exception.h"

class EVariantTypeCastError : public Exception
{
public:
    using Exception::Exception;
};

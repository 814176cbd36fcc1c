#pragma once
// Base of the stream errors.

#include "vcl/Exception.h"

class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

#pragma once
// Raised for misuse of a thread object (starting it twice, waiting on a self-freeing thread).

#include "vcl/Exception.h"

class EThread : public Exception
{
public:
    using Exception::Exception;
};

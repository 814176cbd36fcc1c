#pragma once
// Raised by the string lists for an index outside the list.

#include "vcl/Exception.h"

class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

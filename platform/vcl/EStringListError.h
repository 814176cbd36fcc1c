#pragma once
// Raised for string-list misuse such as a duplicate in a sorted list.

#include "vcl/Exception.h"

class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

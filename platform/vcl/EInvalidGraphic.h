#pragma once
// Raised when a picture file or stream cannot be read: a damaged or unsupported picture, or a
// file name whose extension names no picture class.

#include "vcl/Exception.h"

class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

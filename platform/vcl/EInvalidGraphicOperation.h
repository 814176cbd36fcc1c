#pragma once
// Raised for an operation that a picture does not allow, such as resizing a JPEG image or
// asking for a scan line that does not exist.

#include "vcl/Exception.h"

class EInvalidGraphicOperation : public Exception
{
public:
    using Exception::Exception;
};

#pragma once
// Raised when a stream takes fewer bytes than were given.

#include "vcl/EStreamError.h"

class EWriteError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

#pragma once
// Raised when a stream delivers fewer bytes than were asked for.

#include "vcl/EStreamError.h"

class EReadError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

#pragma once
// Raised when a file stream cannot create its file.

#include "vcl/EStreamError.h"

class EFCreateError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

#pragma once
// Raised when a file stream cannot open its file.

#include "vcl/EStreamError.h"

class EFOpenError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

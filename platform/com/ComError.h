#pragma once
// The exception that carries a failed HRESULT out of C++ code (the result-checking wrappers of
// interfaces throw it; COM methods and thread functions catch it at their boundary and return
// the HRESULT instead).

#include "com/HResult.h"

#include <stdexcept>

class ComError : public std::runtime_error
{
public:
    explicit ComError(HRESULT hr);

    HRESULT Error() const { return FResult; }
    // The platform's message text of the HRESULT.
    std::string ErrorMessage() const { return what(); }

private:
    HRESULT FResult;
};

namespace com
{
// Throws ComError for a failed HRESULT; gives back a successful one (S_OK, S_FALSE ...).
HRESULT CheckResult(HRESULT hr);
} // namespace com

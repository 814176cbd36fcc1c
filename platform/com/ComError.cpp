/*
 * Turns a failed HRESULT into a C++ exception and passes successes through.
 */
#include "com/ComError.h"

ComError::ComError(HRESULT hr) : std::runtime_error(com::HResultMessage(hr)), FResult(hr) {}

namespace com
{
HRESULT CheckResult(HRESULT hr)
{
    if (FAILED(hr))
        throw ComError(hr);
    return hr;
}
} // namespace com

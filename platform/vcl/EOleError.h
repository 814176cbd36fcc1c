#pragma once
// Raised when a component object cannot be made or used; ErrorCode is the HRESULT.

#include "vcl/Exception.h"
#include "win/WinTypes.h"

class EOleError : public Exception
{
public:
    EOleError(String message, HRESULT errorCode) : Exception(std::move(message)), FErrorCode(errorCode) {}
    HRESULT ErrorCode() const { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

#pragma once
// Raised for a failed operating-system call; carries its Win32 error code.

#include "vcl/Exception.h"
#include "win/WinTypes.h"

class EOSError : public Exception
{
public:
    using Exception::Exception;
    EOSError(const String& Msg, DWORD Code) : Exception(Msg), ErrorCode(Code) {}

    DWORD ErrorCode = 0;
};

/*
 * Holds the latest error under one mutex; reading the code can itself change the record.
 */
#include "core/CErrorInfo.h"

void CErrorInfo::SetError(std::int32_t Code, const std::string& Description)
{
    TErrorHandler Handler;
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FCode = Code;
        FDescription = Description;
        // Copied so that the call runs after unlocking: a handler that calls GetCode while the
        // non-recursive FLock is held would deadlock.
        Handler = FHandler;
    }
    if (Handler)
        Handler("error: num " + std::to_string(Code) + "; descr - " + Description);
}

void CErrorInfo::Clear()
{
    std::lock_guard<std::mutex> Guard(FLock);
    FCode = 0;
    FDescription.clear();
    FArmed = false;
}

std::int32_t CErrorInfo::GetCode()
{
    std::lock_guard<std::mutex> Guard(FLock);
    const std::int32_t Code = FCode;
    // Reading 0 ends the armed state, so a following error 5 reads as 5 once and then as 0.
    if (Code == 0)
        FArmed = false;
    if (!FArmed)
        FCode = 0;
    return Code;
}

void CErrorInfo::Arm(bool Armed)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FArmed = Armed;
    // Drops the old error, so a nonzero code read afterwards was set after arming.
    FCode = 0;
    FDescription.clear();
}

std::string CErrorInfo::Description() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FDescription;
}

bool CErrorInfo::Armed() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FArmed;
}

void CErrorInfo::SetHandler(const TErrorHandler& Handler)
{
    std::lock_guard<std::mutex> Guard(FLock);
    FHandler = Handler;
}

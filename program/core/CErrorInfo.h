#pragma once
// The last error the tuner control reported: its code and description, with an armed flag that
// keeps the code through any number of reads until the reader disarms the record, and a handler
// told about every error as one line of text. Errors may arrive on the tuner control's own thread
// while the user-interface thread reads: every member is guarded, and readers get copies.

#include "vcl/Closure.h"

#include <cstdint>
#include <mutex>
#include <string>

using TErrorHandler = TClosure<void(const std::string& Text)>;

class CErrorInfo
{
public:
    CErrorInfo() = default;
    CErrorInfo(const CErrorInfo&) = delete;
    CErrorInfo& operator=(const CErrorInfo&) = delete;

    // Stores both; then the handler, when set, gets "error: num <code>; descr - <description>".
    // The handler runs in the caller's thread, outside the record's lock.
    void SetError(std::int32_t Code, const std::string& Description);
    // Code 0, description empty, not armed.
    void Clear();
    // The code; a code of 0 disarms the record, and while not armed the code is cleared after
    // the read.
    std::int32_t GetCode();
    // Sets the armed flag and clears code and description.
    void Arm(bool Armed);

    std::string Description() const;
    bool Armed() const;

    // Told about every error set. Set it before errors can arrive.
    void SetHandler(const TErrorHandler& Handler);

private:
    mutable std::mutex FLock; // guarded by FLock: every field below
    std::int32_t FCode = 0;
    std::string FDescription;
    bool FArmed = false;
    TErrorHandler FHandler;
};

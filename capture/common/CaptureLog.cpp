/*
 * Writes formatted text to one file under a lock. The WriteLog overloads hand their arguments to
 * the Write template, which takes the lock, checks the switch and the file, prints and flushes.
 * Open and Close send header and footer down the same path. FLock is not recursive, so code that
 * holds it must not call WriteLog or another locking member.
 */
#include "common/CaptureLog.h"

#include "common/OSVersionText.h"
#include "win/Clock.h"

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// Closes a file still open, without the footer that Close writes.
CaptureLog::~CaptureLog()
{
    std::lock_guard lock(FLock);
    if (FFile)
        std::fclose(FFile);
}

bool CaptureLog::Enabled() const
{
    std::lock_guard lock(FLock);
    return FEnabled;
}

void CaptureLog::SetEnabled(bool enabled)
{
    std::lock_guard lock(FLock);
    FEnabled = enabled;
}

std::string CaptureLog::Path() const
{
    std::lock_guard lock(FLock);
    return FPath;
}

// Takes effect at the next Open; a file already open stays in use.
void CaptureLog::SetPath(const std::string& path)
{
    std::lock_guard lock(FLock);
    FPath = path;
}

bool CaptureLog::IsOpen() const
{
    std::lock_guard lock(FLock);
    return FFile != nullptr;
}

template <class... Args>
void CaptureLog::Write(const char* format, Args... args)
{
    std::lock_guard lock(FLock);
    if (!FEnabled || !FFile || !format)
        return;
    std::fprintf(FFile, format, args...);
    std::fflush(FFile);
}

void CaptureLog::Open()
{
    const std::string os = GetOSVersionText();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    {
        // The lock ends with this block, before the header is written, because Write takes FLock
        // itself.
        std::lock_guard lock(FLock);
        if (!FEnabled || FFile || FPath.empty())
            return;
        // Binary mode keeps the \r\n of the formats as written.
        FFile = std::fopen(FPath.c_str(), "wb");
        if (!FFile)
            return;
    }
    WriteLog("Log created at: %d-%d-%d   ", now.wYear, now.wMonth, now.wDay);
    WriteLog("%d:%d:%d\r\n", now.wHour, now.wMinute, now.wSecond);
    WriteLog("OS: %s\r\n\r\n", os.c_str());
}

void CaptureLog::Close()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WriteLog("\r\nLog ended at: %d-%d-%d   ", now.wYear, now.wMonth, now.wDay);
    WriteLog("%d:%d:%d\r\n\r\n", now.wHour, now.wMinute, now.wSecond);
    std::lock_guard lock(FLock);
    if (FFile)
        std::fclose(FFile);
    // Cleared so that the destructor does not close the file again and Open can create a new one.
    FFile = nullptr;
}

void CaptureLog::WriteLog(const char* format)
{
    // A format of one text: its own % signs still follow the C library's rules.
    Write(format);
}

void CaptureLog::WriteLog(const char* format, int number)
{
    Write(format, number);
}

void CaptureLog::WriteLog(const char* format, int number, const char* text)
{
    // %s must not receive null, so a null text becomes an empty one.
    Write(format, number, text ? text : "");
}

void CaptureLog::WriteLog(const char* format, const char* text)
{
    Write(format, text ? text : "");
}

void CaptureLog::WriteLog(const char* format, const char* text1, const char* text2, const char* text3)
{
    Write(format, text1 ? text1 : "", text2 ? text2 : "", text3 ? text3 : "");
}

void CaptureLog::WriteLog(const char* format, int number1, int number2, int number3)
{
    Write(format, number1, number2, number3);
}

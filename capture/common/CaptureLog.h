#pragma once
// The text log of a capture component: switched on and off, written at one path, opened with a
// header (creation date and time, Windows version text) and closed with a footer. Each write is one
// formatted text, flushed at once, so the file is complete up to the last write if the process
// dies; nothing is written while the log is switched off or not open, and a log that cannot be
// created stays closed. Several threads of a server write one log: one lock keeps the writes
// whole and apart.

#include "win/WinTypes.h"

#include <cstdio>
#include <mutex>
#include <string>

class CaptureLog
{
public:
    CaptureLog() = default;
    ~CaptureLog();
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    bool Enabled() const;
    // Opens and closes nothing.
    void SetEnabled(bool enabled);
    std::string Path() const;
    void SetPath(const std::string& path);
    bool IsOpen() const;

    // While switched on and not open: creates the file anew ("wb") and writes the header
    // "Log created at: %d-%d-%d   ", "%d:%d:%d\r\n", "OS: %s\r\n\r\n" from the local time.
    void Open();
    // When open: the footer (each text only while switched on), then the file is closed.
    void Close();

    // The writer family: one C-library formatted text, flushed at once.
    void WriteLog(const char* format);
    void WriteLog(const char* format, int number);
    void WriteLog(const char* format, int number, const char* text);
    void WriteLog(const char* format, const char* text);
    void WriteLog(const char* format, const char* text1, const char* text2, const char* text3);
    void WriteLog(const char* format, int number1, int number2, int number3);

private:
    template <class... Args>
    void Write(const char* format, Args... args);

    mutable std::mutex FLock; // guarded by FLock: FEnabled, FPath, FFile
    bool FEnabled = false;
    std::string FPath;
    std::FILE* FFile = nullptr;
};

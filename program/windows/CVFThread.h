#pragma once
// The worker that reads the length of one recorded file for the recorded-files window
// ("ThreadReadDuration"), through the video-file library. The window polls Duration and Progress
// and writes Cancel while the worker runs: each has one writer, and each is atomic.

#include "vcl/TThread.h"

#include <atomic>
#include <cstdint>

class CVFThread : public TThread
{
public:
    // Created suspended; SetFileName starts it.
    CVFThread();
    ~CVFThread() override;

    // Keeps the path when the file exists (else empty) and starts the thread.
    void SetFileName(const String& Path);
    const String& FileName() const { return FFileName; }

    // ms; -1 until known, 0 when reading failed (no file, not opened, cancelled).
    std::atomic<double> Duration{-1};
    // The library's last reported percentage; -1 before the first report.
    std::atomic<std::int32_t> Progress{-1};
    // Answered to the library's progress report: true cancels the reading.
    std::atomic<bool> Cancel{false};

protected:
    void Execute() override;

private:
    // Opens the file with the video-file library and reads its length; < 0 when it cannot.
    double ReadLength();

    String FFileName;
};

#pragma once
// A window class for tests whose procedure records the messages it gets, then hands them to an
// optional per-window handler and DefWindowProc.

#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace window_test
{
struct Record
{
    HWND Window;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

class WindowRecorder
{
public:
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

    static WindowRecorder& Instance();
    // The class "RecorderWindow" (with CS_DBLCLKS).
    static LPCSTR ClassName();

    void Clear();
    // Recorded message numbers, optionally of one window, in order.
    std::vector<UINT> Messages(HWND window = nullptr) const;
    std::vector<Record> Records() const;
    void SetHandler(HWND window, Handler handler);

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    mutable std::mutex FLock;
    std::vector<Record> FRecords;
    std::map<HWND, Handler> FHandlers;
};

// Runs the calling thread's messages (and sent work) until the queue is empty.
void Pump();

// A top-level (or child) recorder window.
HWND MakeWindow(DWORD style, DWORD exStyle, RECT rect, HWND parent = nullptr, const char* title = "");
} // namespace window_test

/*
 * Proc is the window procedure of the recorder class: it logs a message in the one shared
 * instance, offers it to that window's handler, and falls back to DefWindowProc. MakeWindow asks
 * ClassName for the class, so registration happens before the first window exists. Log and
 * handlers share one lock, since windows on several threads may report at once.
 */
#include "WindowRecorder.h"

#include "win/LastError.h"

namespace window_test
{
WindowRecorder& WindowRecorder::Instance()
{
    static WindowRecorder recorder;
    return recorder;
}

LPCSTR WindowRecorder::ClassName()
{
    // A function-local static runs its initialiser once, even when two threads create their first
    // window together.
    static const bool registered = [] {
        WNDCLASSEX cls;
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = &WindowRecorder::Proc;
        cls.lpszClassName = "RecorderWindow";
        return RegisterClassEx(&cls) != 0;
    }();
    (void)registered;
    return "RecorderWindow";
}

void WindowRecorder::Clear()
{
    std::lock_guard guard(FLock);
    FRecords.clear();
}

std::vector<UINT> WindowRecorder::Messages(HWND window) const
{
    std::lock_guard guard(FLock);
    std::vector<UINT> out;
    for (const Record& r : FRecords)
        if (!window || r.Window == window)
            out.push_back(r.Message);
    return out;
}

std::vector<Record> WindowRecorder::Records() const
{
    std::lock_guard guard(FLock);
    return FRecords;
}

void WindowRecorder::SetHandler(HWND window, Handler handler)
{
    std::lock_guard guard(FLock);
    FHandlers[window] = std::move(handler);
}

LRESULT WindowRecorder::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& self = Instance();
    // The handler is copied under the lock but called after its release. A handler may send
    // messages or read the log, which re-enters this class, and std::mutex cannot be locked twice
    // by one thread.
    Handler handler;
    {
        std::lock_guard guard(self.FLock);
        self.FRecords.push_back(Record{hwnd, msg, wParam, lParam});
        auto it = self.FHandlers.find(hwnd);
        if (it != self.FHandlers.end())
            handler = it->second;
    }
    LRESULT result = 0;
    if (handler && handler(hwnd, msg, wParam, lParam, result))
        return result;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND MakeWindow(DWORD style, DWORD exStyle, RECT rect, HWND parent, const char* title)
{
    return CreateWindowEx(exStyle, WindowRecorder::ClassName(), title, style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}
} // namespace window_test

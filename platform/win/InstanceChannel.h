#pragma once
// Reaching the top-level windows of this user's other processes (the single-instance hand-over).
// A process that owns a top-level window listens on a local socket "qel-windows-<pid>.sock" in the
// per-user runtime folder; that socket is its announcement. FindWindow asks each announcing
// process in turn; SendMessage and PostMessage of a plain message to a window of another process
// travel over that process's socket and are answered. Sockets of processes that are gone are
// ignored and removed. Only peers of the same user are served, and only messages that carry no
// pointers (WM_NULL, WM_CLOSE and the WM_USER range up to WM_APP) are carried.

#include "win/WindowTypes.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace WinUser
{
class InstanceChannel
{
public:
    static InstanceChannel& Instance();
    ~InstanceChannel();

    // Starts listening (once per process).
    void Announce();

    HWND FindRemote(LPCSTR className, LPCSTR title);
    // Sends (or posts) to a window of another process. False when it could not be reached or the
    // message may not travel.
    bool SendRemote(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool post, LRESULT& result);
    bool SetForegroundRemote(HWND hwnd);
    bool IsRemoteWindow(HWND hwnd);

    // Whether a message may travel between processes.
    static bool IsPlainMessage(UINT msg);

private:
    InstanceChannel() = default;
    void Serve();
    void ServeClient(int fd);

    std::mutex FLock; // guarded by FLock: FListen, FPath, FThread (the serving thread reads FListen until it is joined)
    int FListen = -1;
    std::string FPath;
    std::thread FThread;
    std::atomic<bool> FStopping{false};
};
} // namespace WinUser

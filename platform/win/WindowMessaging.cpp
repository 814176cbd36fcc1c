/*
 * Carries messages to window procedures by one of three routes: a direct call when the calling
 * thread owns the window, a call run on the owning thread while the sender waits, or
 * InstanceChannel for a foreign handle. Posted messages wait in the owner's queue and come back
 * through DispatchToWindow, which InstallWindowHooks must have plugged in first. The window
 * manager's lock covers the lookups and is released before a procedure is called.
 */
#include "win/WindowMessaging.h"

#include "win/Input.h"
#include "win/InstanceChannel.h"
#include "win/LastError.h"
#include "win/Painting.h"
#include "win/Thread.h"
#include "win/WindowHooks.h"
#include "win/WindowManager.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace WinUser
{
namespace
{
// Returns 0 for an unknown window, which callers treat as an invalid handle.
DWORD OwnerThreadOf(HWND hwnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    return window ? window->ThreadId : 0;
}

LRESULT DispatchToWindow(const MSG& msg)
{
    // A window destroyed after the message was queued yields owner 0, which matches no running
    // thread, so its message is dropped.
    if (OwnerThreadOf(msg.hwnd) != GetCurrentThreadId())
        return 0;
    if (msg.message == WM_PAINT)
        return DispatchPaint(msg.hwnd);
    return CallWindowProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}
} // namespace

LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The pointer is copied under the lock and called after it, so the procedure can send messages
    // or change windows without holding up other threads.
    WNDPROC proc = nullptr;
    {
        auto& manager = WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hwnd);
        if (!window || window->ThreadId == 0)
            return 0;
        proc = window->Proc;
    }
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL PostWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT pt)
{
    const DWORD owner = OwnerThreadOf(hwnd);
    if (owner == 0)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.pt = pt;
    return PostMessageToThreadQueue(owner, msg);
}

void InstallWindowHooks()
{
    // Later calls, from whichever thread, find the hooks in place and do nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        WinKernel::WindowHooks hooks;
        hooks.Dispatch = DispatchToWindow;
        hooks.OwnerThread = OwnerThreadOf;
        WinKernel::SetWindowHooks(std::move(hooks));
        WinKernel::SetKeyTranslator(WinInput::TranslateKeyMessage);
    });
}
} // namespace WinUser

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (WinUser::WindowManager::IsForeignHandle(hWnd))
    {
        LRESULT result = 0;
        WinUser::InstanceChannel::Instance().SendRemote(hWnd, Msg, wParam, lParam, false, result);
        return result;
    }
    const DWORD owner = WinUser::OwnerThreadOf(hWnd);
    if (owner == 0)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The last argument is true when sender and window share a thread, false when the call was
    // handed over.
    if (owner == GetCurrentThreadId())
        return WinUser::CallHookedWindowProcedure(hWnd, Msg, wParam, lParam, true);
    LRESULT result = 0;
    // Capturing locals by reference works because this call blocks. A failed handover returns 0,
    // which looks the same as a procedure's own 0.
    if (!RunOnThreadAndWait(owner,
                            [&] { result = WinUser::CallHookedWindowProcedure(hWnd, Msg, wParam, lParam, false); }))
        return 0;
    return result;
}

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return PostThreadMessage(GetCurrentThreadId(), Msg, wParam, lParam);
    if (WinUser::WindowManager::IsForeignHandle(hWnd))
    {
        LRESULT ignored = 0;
        return WinUser::InstanceChannel::Instance().SendRemote(hWnd, Msg, wParam, lParam, true, ignored) ? TRUE : FALSE;
    }
    POINT pt;
    // The cursor position is recorded at posting time, not when the message is taken out.
    GetCursorPos(&pt);
    return WinUser::PostWindowMessage(hWnd, Msg, wParam, lParam, pt);
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!lpPrevWndFunc)
        return DefWindowProc(hWnd, Msg, wParam, lParam);
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

UINT RegisterWindowMessage(LPCSTR lpString)
{
    if (!lpString || !*lpString)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex lock; // guarded by lock: names
    static std::map<std::string, UINT> names;
    std::string key(lpString);
    // Names differing in case share a number. Reading bytes as unsigned char keeps std::tolower
    // defined for values above 127.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    std::lock_guard guard(lock);
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    // Names are never removed, so the count gives a fresh number: 0xC000, then 0xC001, with room
    // for 16384.
    const UINT id = 0xC000 + static_cast<UINT>(names.size());
    if (id > 0xFFFF)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    names.emplace(key, id);
    return id;
}

#pragma once
// Thread hooks on sent messages: WH_CALLWNDPROC procedures see a message sent to a window of
// their thread before its window procedure, WH_CALLWNDPROCRET procedures see it with the result
// after it. Newest hook first; each passes on with CallNextHookEx. Hooks run on the window's
// thread. Only these two kinds and only thread hooks (a non-zero thread id) exist here.

#include "win/WindowTypes.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CALLWNDPROCRET = 12;
constexpr int HC_ACTION = 0;

constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
constexpr DWORD ERROR_HOOK_NEEDS_HMOD = 1428;

// lParam of a WH_CALLWNDPROC hook; wParam is non-zero when the sender is the window's thread.
struct CWPSTRUCT
{
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = nullptr;
};

// lParam of a WH_CALLWNDPROCRET hook.
struct CWPRETSTRUCT
{
    LRESULT lResult = 0;
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = nullptr;
};

// Null with ERROR_INVALID_HOOK_FILTER for another kind, ERROR_HOOK_NEEDS_HMOD for thread id 0
// (hooks of all threads) and ERROR_INVALID_PARAMETER without a procedure.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
// The hook stops at once, also while its chain is running.
BOOL UnhookWindowsHookEx(HHOOK hhk);
// Calls the next (older) hook of the chain hhk is in; 0 at its end.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

namespace WinUser
{
// Delivers a sent message on the window's thread: the call hooks, the window procedure, the
// return hooks. fromOwnThread: the sender runs on that thread too.
LRESULT CallHookedWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool fromOwnThread);
} // namespace WinUser

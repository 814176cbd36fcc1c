#include "win/WindowHooks.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/WindowMessaging.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace
{
struct Hook
{
    int Kind;
    HOOKPROC Proc;
    DWORD Thread;
};

// Hooks by number; a higher number is a newer hook. The number is the handle: a sequence number
// shifted left by one, its low bit set for WH_CALLWNDPROCRET.
struct HookTable
{
    std::mutex Lock; // guarded by Lock: Hooks, Next
    std::map<std::uintptr_t, Hook> Hooks;
    std::uintptr_t Next = 1;
};

HookTable& ProcessHookTable()
{
    static auto* table = new HookTable; // never destroyed: hooks may be removed during exit
    return *table;
}

std::uintptr_t NumberOf(HHOOK hhk)
{
    return reinterpret_cast<std::uintptr_t>(hhk);
}

// The newest hook of the kind and thread older than before (0: the newest of all).
bool NextHook(int kind, DWORD thread, std::uintptr_t before, std::uintptr_t& number, HOOKPROC& proc)
{
    auto& table = ProcessHookTable();
    std::lock_guard guard(table.Lock);
    auto it = before ? table.Hooks.lower_bound(before) : table.Hooks.end();
    while (it != table.Hooks.begin())
    {
        --it;
        if (it->second.Kind == kind && it->second.Thread == thread)
        {
            number = it->first;
            proc = it->second.Proc;
            return true;
        }
    }
    return false;
}

bool HasHooks(DWORD thread)
{
    auto& table = ProcessHookTable();
    std::lock_guard guard(table.Lock);
    for (const auto& [number, hook] : table.Hooks)
        if (hook.Thread == thread)
            return true;
    return false;
}

void RunChain(int kind, WPARAM wParam, LPARAM lParam)
{
    std::uintptr_t number = 0;
    HOOKPROC proc = nullptr;
    if (NextHook(kind, GetCurrentThreadId(), 0, number, proc))
        proc(HC_ACTION, wParam, lParam);
}
} // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId)
{
    if (idHook != WH_CALLWNDPROC && idHook != WH_CALLWNDPROCRET)
    {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!lpfn)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dwThreadId == 0)
    {
        SetLastError(ERROR_HOOK_NEEDS_HMOD);
        return nullptr;
    }
    auto& table = ProcessHookTable();
    std::lock_guard guard(table.Lock);
    const std::uintptr_t number = (table.Next++ << 1) | (idHook == WH_CALLWNDPROCRET ? 1 : 0);
    table.Hooks.emplace(number, Hook{idHook, lpfn, dwThreadId});
    return reinterpret_cast<HHOOK>(number);
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    auto& table = ProcessHookTable();
    std::lock_guard guard(table.Lock);
    if (!table.Hooks.erase(NumberOf(hhk)))
    {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    // The handle tells its chain (the kind in its low bit; the chain runs on its thread), so a
    // hook removed while it runs still passes on.
    const std::uintptr_t number = NumberOf(hhk);
    if (number == 0)
        return 0;
    const int kind = (number & 1) ? WH_CALLWNDPROCRET : WH_CALLWNDPROC;
    std::uintptr_t next = 0;
    HOOKPROC proc = nullptr;
    if (NextHook(kind, GetCurrentThreadId(), number, next, proc))
        return proc(nCode, wParam, lParam);
    return 0;
}

LRESULT WinUser::CallHookedWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool fromOwnThread)
{
    if (!HasHooks(GetCurrentThreadId()))
        return CallWindowProcedure(hwnd, msg, wParam, lParam);
    CWPSTRUCT call;
    call.lParam = lParam;
    call.wParam = wParam;
    call.message = msg;
    call.hwnd = hwnd;
    RunChain(WH_CALLWNDPROC, fromOwnThread ? 1 : 0, reinterpret_cast<LPARAM>(&call));
    const LRESULT result = CallWindowProcedure(hwnd, msg, wParam, lParam);
    CWPRETSTRUCT ret;
    ret.lResult = result;
    ret.lParam = lParam;
    ret.wParam = wParam;
    ret.message = msg;
    ret.hwnd = hwnd;
    RunChain(WH_CALLWNDPROCRET, fromOwnThread ? 1 : 0, reinterpret_cast<LPARAM>(&ret));
    return result;
}

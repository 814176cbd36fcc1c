/*
 * Keeps a process-wide list of icons, guarded by one mutex and keyed by the pair of window and id.
 * Shell_NotifyIcon edits the list for the program, while TrayIconMouse, TrayBalloonClicked and the
 * balloon timer feed events back. Each of them changes or copies the state under the lock and
 * calls Notify only after releasing it. BalloonShown decides which event ends a balloon: whoever
 * clears it first sends the notice, and later ones find nothing to do.
 */
#include "win/TrayIcon.h"

#include "win/LastError.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
struct Entry
{
    WinShell::TrayIconState State;
    // 0 when no timer is recorded. A timer is matched by id and thread together, so TimerThread
    // has meaning only beside a nonzero id.
    UINT_PTR BalloonTimer = 0;
    DWORD TimerThread = 0;
};

struct Tray
{
    std::mutex Lock; // guarded by Lock: Entries
    std::vector<Entry> Entries;
};

Tray& TheTray()
{
    // Never deleted, so the list and its mutex stay usable while other static objects are being
    // destroyed at exit.
    static auto* tray = new Tray;
    return *tray;
}

// Copies up to the first zero or the full array size, whichever comes first; a 128-byte szTip with
// no zero gives 128 characters.
std::string Bounded(const char* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}

// The pointer leads into the vector, so it holds only while the lock is held and no entry is added
// or erased.
Entry* FindEntry(Tray& tray, HWND hwnd, UINT id)
{
    auto it = std::find_if(tray.Entries.begin(), tray.Entries.end(),
                           [&](const Entry& e) { return e.State.Window == hwnd && e.State.Id == id; });
    return it == tray.Entries.end() ? nullptr : &*it;
}

// An icon whose CallbackMessage is 0 gets no notices. Takes a copied state, so callers need not
// hold the lock.
void Notify(const WinShell::TrayIconState& state, LPARAM what)
{
    if (state.CallbackMessage)
        PostMessage(state.Window, state.CallbackMessage, state.Id, what);
}

// The balloon's time-out: a thread timer of the thread that showed it.
void BalloonTimeout(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer repeats until killed, and a balloon times out once, so it goes first, even when no
    // entry claims it any more.
    KillTimer(nullptr, timer);
    WinShell::TrayIconState state;
    {
        auto& tray = TheTray();
        std::lock_guard guard(tray.Lock);
        auto it = std::find_if(tray.Entries.begin(), tray.Entries.end(), [&](const Entry& e) {
            return e.BalloonTimer == timer && e.TimerThread == GetCurrentThreadId();
        });
        if (it == tray.Entries.end())
            return;
        it->BalloonTimer = 0;
        if (!it->State.BalloonShown)
            return; // clicked meanwhile
        it->State.BalloonShown = false;
        state = it->State;
    }
    Notify(state, NIN_BALLOONTIMEOUT);
}

// Stops a balloon's timer; only the thread that started it can. Lock held.
void StopTimer(Entry& entry)
{
    if (entry.BalloonTimer && entry.TimerThread == GetCurrentThreadId())
        KillTimer(nullptr, entry.BalloonTimer);
    // Forgotten even when another thread owns the timer: when that one fires, BalloonTimeout finds
    // no entry with its id, kills it and sends nothing.
    entry.BalloonTimer = 0;
}
} // namespace

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData)
{
    // Deleting skips the IsWindow test, so an icon can still be removed after its window has been
    // destroyed.
    if (!lpData || lpData->cbSize != sizeof(NOTIFYICONDATA) ||
        (dwMessage != NIM_DELETE && dwMessage != NIM_SETVERSION && !IsWindow(lpData->hWnd)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& tray = TheTray();
    std::vector<std::pair<WinShell::TrayIconState, LPARAM>> notices;
    {
        std::lock_guard guard(tray.Lock);
        Entry* entry = FindEntry(tray, lpData->hWnd, lpData->uID);
        switch (dwMessage)
        {
        case NIM_ADD:
            if (entry)
                return FALSE;
            tray.Entries.push_back(Entry{});
            entry = &tray.Entries.back();
            entry->State.Window = lpData->hWnd;
            entry->State.Id = lpData->uID;
            break;
        case NIM_MODIFY:
            if (!entry)
                return FALSE;
            break;
        case NIM_DELETE:
            if (!entry)
                return FALSE;
            StopTimer(*entry);
            // The pointer's distance from the start of the vector is the entry's index, which
            // gives the iterator that erase needs.
            tray.Entries.erase(tray.Entries.begin() + (entry - tray.Entries.data()));
            return TRUE;
        case NIM_SETVERSION:
            // Changes nothing; the result only tells whether the icon exists.
            return entry ? TRUE : FALSE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        WinShell::TrayIconState& state = entry->State;
        if (lpData->uFlags & NIF_MESSAGE)
            state.CallbackMessage = lpData->uCallbackMessage;
        if (lpData->uFlags & NIF_ICON)
            state.Icon = lpData->hIcon;
        if (lpData->uFlags & NIF_TIP)
            state.Tip = Bounded(lpData->szTip, sizeof(lpData->szTip));
        if (lpData->uFlags & NIF_INFO)
        {
            const std::string text = Bounded(lpData->szInfo, sizeof(lpData->szInfo));
            // Both showing and hiding end the earlier time-out, so an old timer cannot cut a new
            // balloon short.
            StopTimer(*entry);
            // Empty text with NIF_INFO takes the balloon down; the hide notice is sent only if one
            // was showing.
            if (text.empty())
            {
                if (state.BalloonShown)
                {
                    state.BalloonShown = false;
                    notices.emplace_back(state, NIN_BALLOONHIDE);
                }
            }
            else
            {
                state.BalloonShown = true;
                state.BalloonText = text;
                state.BalloonTitle = Bounded(lpData->szInfoTitle, sizeof(lpData->szInfoTitle));
                state.BalloonFlags = lpData->dwInfoFlags;
                // Keeps the time-out within 10 to 30 seconds: 0 becomes 10000, 15000 stays, 60000
                // becomes 30000.
                const UINT timeout = std::clamp<UINT>(lpData->uTimeout, 10000, 30000);
                entry->BalloonTimer = SetTimer(nullptr, 0, timeout, &BalloonTimeout);
                entry->TimerThread = GetCurrentThreadId();
                notices.emplace_back(state, NIN_BALLOONSHOW);
            }
        }
    }
    // The notices carry copies of the state, so they stay valid here even if another thread has
    // already deleted the icon.
    for (auto& [state, what] : notices)
        Notify(state, what);
    return TRUE;
}

namespace WinShell
{
std::vector<TrayIconState> TrayIcons()
{
    auto& tray = TheTray();
    std::lock_guard guard(tray.Lock);
    std::vector<TrayIconState> out;
    for (const Entry& entry : tray.Entries)
        out.push_back(entry.State);
    return out;
}

bool TrayIconMouse(HWND hwnd, UINT id, UINT mouseMessage)
{
    TrayIconState state;
    {
        auto& tray = TheTray();
        std::lock_guard guard(tray.Lock);
        Entry* entry = FindEntry(tray, hwnd, id);
        if (!entry)
            return false;
        state = entry->State;
    }
    Notify(state, static_cast<LPARAM>(mouseMessage));
    return true;
}

bool TrayBalloonClicked(HWND hwnd, UINT id)
{
    TrayIconState state;
    {
        auto& tray = TheTray();
        std::lock_guard guard(tray.Lock);
        Entry* entry = FindEntry(tray, hwnd, id);
        if (!entry || !entry->State.BalloonShown)
            return false;
        // Cleared before the copy is taken, so a second click on the same balloon returns false
        // and sends no second notice.
        entry->State.BalloonShown = false;
        // The timer, if on another thread, finds no shown balloon and ends quietly.
        if (entry->TimerThread == GetCurrentThreadId())
            StopTimer(*entry);
        state = entry->State;
    }
    Notify(state, NIN_BALLOONUSERCLICK);
    return true;
}
} // namespace WinShell

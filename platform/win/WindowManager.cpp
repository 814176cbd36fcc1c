/*
 * Holds the window records by handle and keeps the tree of parents and children. Each Children
 * list is also the z-order, frontmost first, so restacking means reordering that list.
 * PlaceInZOrder makes a requested move and, for top-level windows, lets Restack restore the rules
 * on topmost and owned windows. The geometry and visibility queries walk up the parent links.
 * Apart from Find, the instance methods that touch the table rely on the caller holding the lock.
 */
#include "win/WindowManager.h"

#include "win/LastError.h"

#include <algorithm>
#include <atomic>
#include <pthread.h>
#include <unistd.h>

namespace WinUser
{
namespace
{
// A handle has the process id above bit 32 and the sequence number below: process 1234 and number
// 5 give (1234 << 32) \| 5, and shifting right by 32 yields 1234 again. The number must therefore
// stay below 2^32.
constexpr int ProcessShift = 32;

// This process's id, asked once (every window call compares it) and again in a forked child.
std::atomic<pid_t> OwnPid{0};

// Zero means not asked yet. The fork handler puts it back to zero in the child, which then asks
// for its own id on the next call.
pid_t CurrentPid()
{
    pid_t pid = OwnPid.load(std::memory_order_relaxed);
    if (pid == 0)
    {
        static const bool Registered = [] {
            pthread_atfork(nullptr, nullptr, [] { OwnPid.store(0); });
            return true;
        }();
        (void)Registered;
        pid = getpid();
        OwnPid.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

HWND MakeHandle(ULONG_PTR id)
{
    const ULONG_PTR pid = static_cast<ULONG_PTR>(CurrentPid());
    return reinterpret_cast<HWND>((pid << ProcessShift) | id);
}
} // namespace

WindowManager& WindowManager::Instance()
{
    static auto* manager = new WindowManager; // never destroyed: windows may be touched during exit
    return *manager;
}

WindowManager::WindowManager()
{
    // The two roots take the first numbers, 1 for the desktop and 2 for the message root.
    for (HWND* root : {&FDesktop, &FMessageRoot})
    {
        auto window = std::make_shared<Window>();
        window->Handle = MakeHandle(FNextId++);
        window->Style = WS_VISIBLE;
        window->Created = true;
        FWindows[window->Handle] = window;
        *root = window->Handle;
    }
}

// The plain pointer is good only while the lock is held; after a release the window may be
// removed, so look it up again.
Window* WindowManager::Get(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto it = FWindows.find(hwnd);
    return it == FWindows.end() ? nullptr : it->second.get();
}

// The shared pointer keeps the record alive even if the window leaves the table while the caller
// uses it. The roots and windows being destroyed are found too.
std::shared_ptr<Window> WindowManager::Find(HWND hwnd)
{
    std::lock_guard guard(FLock);
    auto it = hwnd ? FWindows.find(hwnd) : FWindows.end();
    if (it == FWindows.end())
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return it->second;
}

bool WindowManager::IsForeignHandle(HWND hwnd)
{
    // Process ids are positive and below 2^22 on Linux; special values such as HWND_TOPMOST are not
    // handles of any process.
    const DWORD pid = ProcessOfHandle(hwnd);
    // A small value such as 1 has process id 0, and -1 has 0xFFFFFFFF, which is above the bound,
    // so neither passes as foreign.
    return hwnd && pid != 0 && pid < 0x400000 && pid != static_cast<DWORD>(CurrentPid());
}

DWORD WindowManager::ProcessOfHandle(HWND hwnd)
{
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hwnd) >> ProcessShift);
}

// Fills in just the handle and the parent; the caller sets the rest before releasing the lock. The
// front position is provisional for top-level windows until PlaceInZOrder runs.
std::shared_ptr<Window> WindowManager::Add(HWND parent)
{
    auto window = std::make_shared<Window>();
    window->Handle = MakeHandle(FNextId++);
    window->Parent = parent;
    FWindows[window->Handle] = window;
    if (Window* p = Get(parent))
        p->Children.insert(p->Children.begin(), window->Handle);
    return window;
}

// Records of children are not touched, so they must be removed first, as SendNcDestroy does.
void WindowManager::Remove(HWND hwnd)
{
    Window* window = Get(hwnd);
    if (!window)
        return;
    if (Window* parent = Get(window->Parent))
        std::erase(parent->Children, hwnd);
    if (Active == hwnd)
        Active = nullptr;
    if (Focus == hwnd)
        Focus = nullptr;
    if (Capture == hwnd)
        Capture = nullptr;
    FWindows.erase(hwnd);
}

// Expects every handle in the list to be in the table, since lookups are used unchecked; Remove
// keeps this true by erasing the handle from its parent's list.
void WindowManager::Restack(std::vector<HWND>& siblings)
{
    auto isTopmost = [this](HWND h) { return (Get(h)->ExStyle & WS_EX_TOPMOST) != 0; };
    // An owned window of a topmost owner is topmost itself.
    for (HWND h : siblings)
        for (Window* owner = Get(Get(h)->Owner); owner; owner = Get(owner->Owner))
            if (owner->ExStyle & WS_EX_TOPMOST)
            {
                Get(h)->ExStyle |= WS_EX_TOPMOST;
                break;
            }
    // The stable partition brings topmost windows to the front and keeps the order within both
    // groups.
    std::stable_partition(siblings.begin(), siblings.end(), isTopmost);
    // Owned windows stay above their owner: move any that fell below it to just above it.
    for (std::size_t pass = 0; pass <= siblings.size(); ++pass)
    {
        // A pass moves at most one window, as a move shifts the indexes, and then the scan starts
        // over. With C owned by A, the order A, B, C becomes C, A, B. The loop ends after a pass
        // without a move, or at the pass limit.
        bool moved = false;
        for (std::size_t i = 0; i < siblings.size() && !moved; ++i)
        {
            const HWND owner = Get(siblings[i])->Owner;
            auto ownerIt = std::find(siblings.begin(), siblings.end(), owner);
            if (owner && ownerIt != siblings.end() && static_cast<std::size_t>(ownerIt - siblings.begin()) < i)
            {
                const HWND owned = siblings[i];
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                // The owner is searched for again because the erase invalidated ownerIt.
                siblings.insert(std::find(siblings.begin(), siblings.end(), owner), owned);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
}

bool WindowManager::PlaceInZOrder(Window& window, HWND insertAfter)
{
    Window* parent = Get(window.Parent);
    if (!parent)
        return false;
    std::vector<HWND>& siblings = parent->Children;
    // The copy serves to undo a rejected move and to tell at the end whether the order changed.
    const std::vector<HWND> before = siblings;
    const bool topLevel = window.Parent == FDesktop;
    auto isTopmost = [this](HWND h) { return (Get(h)->ExStyle & WS_EX_TOPMOST) != 0; };
    // A lambda, so that the position is computed at the moment of insertion, after the window has
    // left the list and flags have changed.
    auto firstNormal = [&] {
        return topLevel ? std::find_if_not(siblings.begin(), siblings.end(), isTopmost) : siblings.begin();
    };
    if (insertAfter == window.Handle)
        return false;
    std::erase(siblings, window.Handle);
    const bool wasTopmost = (window.ExStyle & WS_EX_TOPMOST) != 0;
    if (insertAfter == HWND_TOPMOST)
    {
        if (topLevel)
            window.ExStyle |= WS_EX_TOPMOST;
        siblings.insert(siblings.begin(), window.Handle);
    }
    else if (insertAfter == HWND_NOTOPMOST)
    {
        if (!topLevel || !wasTopmost)
        {
            siblings = before; // no effect on a window that is not topmost
            return false;
        }
        // Its owners and the windows it owns leave the topmost band with it.
        window.ExStyle &= ~WS_EX_TOPMOST;
        // If an owner kept the flag, Restack would pass it straight back to this window.
        for (Window* owner = Get(window.Owner); owner; owner = Get(owner->Owner))
            owner->ExStyle &= ~WS_EX_TOPMOST;
        for (HWND h : siblings)
            for (Window* owner = Get(Get(h)->Owner); owner; owner = Get(owner->Owner))
                if (owner == &window)
                {
                    Get(h)->ExStyle &= ~WS_EX_TOPMOST;
                    break;
                }
        siblings.insert(firstNormal(), window.Handle);
    }
    else if (insertAfter == HWND_TOP)
    {
        // With topmost T1 and T2 before normal N1, a normal window lands between T2 and N1, a
        // topmost one before T1.
        siblings.insert(wasTopmost ? siblings.begin() : firstNormal(), window.Handle);
    }
    else if (insertAfter == HWND_BOTTOM)
    {
        if (topLevel)
            window.ExStyle &= ~WS_EX_TOPMOST;
        siblings.push_back(window.Handle);
    }
    else
    {
        auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (it == siblings.end())
        {
            siblings = before;
            return false;
        }
        // Following a normal window costs the topmost flag, but following a topmost one does not
        // grant it. A normal W placed after T1 in T1, T2, N1 is moved on by Restack to T1, T2, W,
        // N1.
        if (topLevel && !isTopmost(insertAfter))
            window.ExStyle &= ~WS_EX_TOPMOST;
        siblings.insert(it + 1, window.Handle);
    }
    if (topLevel)
        Restack(siblings);
    // Compared after Restack, so a move that the rules reversed counts as no change; neither does
    // a change of the topmost flag alone.
    return siblings != before;
}

// The new parent must be in the table, as it is used unchecked. Rect is left as it is and so now
// counts from the new parent's origin.
void WindowManager::Reparent(Window& window, HWND newParent)
{
    if (Window* old = Get(window.Parent))
        std::erase(old->Children, window.Handle);
    window.Parent = newParent;
    Window* parent = Get(newParent);
    parent->Children.insert(parent->Children.begin(), window.Handle);
    PlaceInZOrder(window, HWND_TOP);
}

// Recurses through ClientOrigin up to a root. A top-level window at 100, 100 with a child at 10,
// 20 puts the child at 110, 120 on the screen.
RECT WindowManager::ScreenRect(const Window& window)
{
    RECT rect = window.Rect;
    Window* parent = Get(window.Parent);
    if (parent && parent->Handle != FDesktop && parent->Handle != FMessageRoot)
    {
        const POINT origin = ClientOrigin(*parent);
        rect.left += origin.x;
        rect.right += origin.x;
        rect.top += origin.y;
        rect.bottom += origin.y;
    }
    return rect;
}

POINT WindowManager::ClientOrigin(const Window& window)
{
    if (window.Handle == FDesktop || window.Handle == FMessageRoot)
        return POINT{};
    const RECT rect = ScreenRect(window);
    // The client area starts at the window's own top left corner; no frame is added.
    return POINT{rect.left, rect.top};
}

// A direct child of either root is its own result, so a message-only window yields itself.
Window* WindowManager::TopLevelOf(Window& window)
{
    Window* current = &window;
    while (current && current->Parent && current->Parent != FDesktop && current->Parent != FMessageRoot)
        current = Get(current->Parent);
    return current;
}

bool WindowManager::IsShown(const Window& window)
{
    for (const Window* current = &window; current && current->Handle != FDesktop; current = Get(current->Parent))
    {
        // A minimized ancestor hides its whole subtree, and anything under the message root is not
        // shown. The desktop ends the walk without being tested.
        if (current->Handle == FMessageRoot || !current->IsVisibleFlag() || current->Minimized)
            return false;
    }
    return true;
}

// Starts at the parent, so a window is not its own ancestor.
bool WindowManager::IsAncestor(HWND ancestor, const Window& window)
{
    for (Window* current = Get(window.Parent); current; current = Get(current->Parent))
        if (current->Handle == ancestor)
            return true;
    return false;
}

// Appends to out without clearing it; an unknown handle adds nothing. Each child is followed by
// its own subtree before the next sibling, in z-order.
void WindowManager::CollectSubtree(HWND hwnd, std::vector<HWND>& out)
{
    Window* window = Get(hwnd);
    if (!window)
        return;
    out.push_back(hwnd);
    for (HWND child : window->Children)
        CollectSubtree(child, out);
}
} // namespace WinUser

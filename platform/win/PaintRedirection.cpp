#include "win/PaintRedirection.h"

#include <map>

namespace WinUser
{
namespace
{
// Only the thread that owns a window paints it, so the redirections are per thread.
std::map<HWND, HDC>& Targets()
{
    thread_local std::map<HWND, HDC> targets;
    return targets;
}
} // namespace

PaintRedirection::PaintRedirection(HWND hwnd, HDC hdc) : FWindow(hwnd), FPrevious(TargetOf(hwnd))
{
    Targets()[hwnd] = hdc;
}

PaintRedirection::~PaintRedirection()
{
    if (FPrevious)
        Targets()[FWindow] = FPrevious;
    else
        Targets().erase(FWindow);
}

HDC PaintRedirection::TargetOf(HWND hwnd)
{
    auto it = Targets().find(hwnd);
    return it == Targets().end() ? nullptr : it->second;
}
} // namespace WinUser

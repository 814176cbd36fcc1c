/*
 * Keeps a window's shape as rectangles copied out of a region handle and answers geometry
 * questions from that copy. SetWindowRgn reads the handle through the installed RegionAccess
 * callbacks, stores the rectangles in the Window under the manager's lock, and then has the handle
 * freed. ShapeRects and OutsideShape work on the stored rectangles and rely on the caller's lock,
 * while WindowShape takes the lock itself. Until SetRegionAccess has installed a reader, setting a
 * non-null region fails with ERROR_INVALID_HANDLE.
 */
#include "win/WindowRegion.h"

#include "win/LastError.h"
#include "win/Painting.h"
#include "win/WindowManager.h"

#include <algorithm>
#include <mutex>

namespace
{
using WinUser::Window;
using WinUser::WindowManager;

struct AccessSlot
{
    std::mutex Lock; // guarded by Lock: Access
    WinUser::RegionAccess Access;
};

// The function-local static is built on first use, so SetRegionAccess may be called during another
// module's static initialisation.
AccessSlot& Slot()
{
    static AccessSlot slot;
    return slot;
}

// Returns a copy, so the callbacks run without the slot's lock and a concurrent SetRegionAccess
// cannot replace them in the middle of a call.
WinUser::RegionAccess CurrentAccess()
{
    AccessSlot& slot = Slot();
    std::lock_guard guard(slot.Lock);
    return slot.Access;
}

RECT Moved(RECT r, POINT offset)
{
    return RECT{r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
}
} // namespace

void WinUser::SetRegionAccess(RegionAccess Access)
{
    AccessSlot& slot = Slot();
    std::lock_guard guard(slot.Lock);
    slot.Access = std::move(Access);
}

std::vector<RECT> WinUser::ShapeRects(const Window& window, POINT offset)
{
    std::vector<RECT> result;
    // HasRegion decides, not an empty list: a region without rectangles is an empty shape and
    // gives no rectangles.
    if (!window.HasRegion)
    {
        result.push_back(
            Moved(RECT{0, 0, window.Rect.right - window.Rect.left, window.Rect.bottom - window.Rect.top}, offset));
        return result;
    }
    for (const RECT& r : window.Region)
        result.push_back(Moved(r, offset));
    return result;
}

// Example: a 100 by 50 window with the region (20,10,60,30) has the edges 0, 10, 30 and 50. The
// result is (0,0,100,10), then (0,10,20,30) and (60,10,100,30) beside the shape, then
// (0,30,100,50).
std::vector<RECT> WinUser::OutsideShape(const Window& window, POINT offset)
{
    std::vector<RECT> result;
    if (!window.HasRegion)
        return result;
    const RECT bounds{0, 0, window.Rect.right - window.Rect.left, window.Rect.bottom - window.Rect.top};
    // Bands between the horizontal edges of the shape; in each band the gaps between the shape's
    // spans are outside it.
    std::vector<LONG> edges{bounds.top, bounds.bottom};
    for (const RECT& r : window.Region)
    {
        // Clamped so that region parts beyond the window create no bands outside it.
        edges.push_back(std::clamp(r.top, bounds.top, bounds.bottom));
        edges.push_back(std::clamp(r.bottom, bounds.top, bounds.bottom));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const LONG top = edges[i], bottom = edges[i + 1];
        std::vector<std::pair<LONG, LONG>> spans;
        // The edges of each rectangle are among the band edges, so a rectangle covers a band
        // completely or not at all.
        for (const RECT& r : window.Region)
            if (r.top <= top && r.bottom >= bottom && r.left < r.right)
                spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        LONG x = bounds.left;
        for (const auto& [left, right] : spans)
        {
            if (left > x)
                result.push_back(Moved(RECT{x, top, std::min(left, bounds.right), bottom}, offset));
            // The maximum keeps x from moving back on nested spans: after 10 to 80, a span of 20
            // to 40 leaves x at 80.
            x = std::max(x, right);
            if (x >= bounds.right)
                break;
        }
        if (x < bounds.right)
            result.push_back(Moved(RECT{x, top, bounds.right, bottom}, offset));
    }
    // Drops empty rectangles, such as those a window of zero width produces.
    result.erase(std::remove_if(result.begin(), result.end(),
                                [](const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }),
                 result.end());
    return result;
}

std::vector<RECT> WinUser::WindowShape(HWND hwnd)
{
    auto& manager = WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    Window* window = manager.Get(hwnd);
    if (!window)
        return {};
    return ShapeRects(*window, POINT{});
}

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw)
{
    const WinUser::RegionAccess access = CurrentAccess();
    std::vector<RECT> rects;
    // The region is read before the manager's lock is taken. Both failure returns come before
    // Delete, so on failure the caller still owns the region.
    if (hRgn && (!access.Rects || !access.Rects(hRgn, rects)))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    auto& manager = WindowManager::Instance();
    HWND parent = nullptr;
    RECT oldArea{};
    {
        std::lock_guard guard(manager.Lock());
        Window* window = manager.Get(hWnd);
        if (!window || hWnd == manager.Desktop())
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        window->HasRegion = hRgn != nullptr;
        window->Region = std::move(rects);
        // Stays null for a top-level window, which then has no parent area to repaint.
        parent = window->IsChild() ? window->Parent : nullptr;
        oldArea = window->Rect;
    }
    // The rectangles are already copied, so the handle is no longer needed.
    if (hRgn && access.Delete)
        access.Delete(hRgn);
    if (bRedraw)
    {
        // What the old shape covered shows the parent again, and the window redraws in its new one.
        if (parent)
            InvalidateRect(parent, &oldArea, TRUE);
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    return 1;
}

/*
 * Gives a layered top-level window its picture and, in the same call, a new place or size. The
 * arguments are checked first, then SetWindowPos moves the window, then the display backend takes
 * the picture from hdcSrc and presents it. A refused window or flag therefore leaves the window
 * where it was.
 */
#include "win/LayeredWindow.h"

#include "win/DisplayBackend.h"
#include "win/LastError.h"
#include "win/WindowManager.h"
#include "win/WindowPlacement.h"

#include <mutex>

BOOL UpdateLayeredWindow(HWND hWnd, HDC, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc, COLORREF,
                         BLENDFUNCTION* pblend, DWORD dwFlags)
{
    {
        // The lock covers only this check; the window pointer is not used past the block.
        auto& manager = WinUser::WindowManager::Instance();
        std::lock_guard guard(manager.Lock());
        WinUser::Window* window = manager.Get(hWnd);
        if (!window || hWnd == manager.Desktop())
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->Parent != manager.Desktop() || !(window->ExStyle & WS_EX_LAYERED))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    if ((dwFlags & ULW_COLORKEY) || ((dwFlags & ULW_ALPHA) && !pblend) || (psize && (psize->cx < 0 || psize->cy < 0)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pptDst || psize)
    {
        // A part that was not given is kept: with pptDst but no psize, keep is SWP_NOSIZE and the
        // zero sizes passed below are ignored.
        const UINT keep = (pptDst ? 0 : SWP_NOMOVE) | (psize ? 0 : SWP_NOSIZE);
        if (!SetWindowPos(hWnd, nullptr, pptDst ? pptDst->x : 0, pptDst ? pptDst->y : 0,
                          psize ? static_cast<int>(psize->cx) : 0, psize ? static_cast<int>(psize->cy) : 0,
                          keep | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW))
            return FALSE;
    }
    // Without a source the call only moves or sizes the window.
    if (!hdcSrc)
        return TRUE;
    RECT rect;
    if (!GetWindowRect(hWnd, &rect))
        return FALSE;
    const SIZE size = psize ? *psize : SIZE{rect.right - rect.left, rect.bottom - rect.top};
    auto backend = WinDisplay::CurrentDisplayBackend();
    if (!backend)
        return TRUE; // nothing shows pictures
    if (!backend->SetLayeredPicture(hWnd, hdcSrc, pptSrc ? *pptSrc : POINT{0, 0}, size,
                                    (dwFlags & ULW_ALPHA) ? pblend : nullptr))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    backend->Present(hWnd, RECT{0, 0, static_cast<LONG>(size.cx), static_cast<LONG>(size.cy)});
    return TRUE;
}

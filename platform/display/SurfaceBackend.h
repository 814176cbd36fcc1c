#pragma once
// What both backends share: window pictures in a SurfaceStore and device contexts over them.
// A backend adds how the pictures reach a screen.

#include "display/SurfaceStore.h"
#include "win/DisplayBackend.h"

namespace display
{
class SurfaceBackend : public WinDisplay::DisplayBackend
{
public:
    void CreateSurface(HWND hwnd, const RECT& screenRect, DWORD exStyle) override;
    void DestroySurface(HWND hwnd) override;
    void SetSurfaceBounds(HWND hwnd, const RECT& screenRect) override;
    void SetSurfaceVisible(HWND hwnd, bool visible, DWORD exStyle) override;
    void SetSurfaceOrder(const std::vector<HWND>& topFirst) override;
    // Memory surfaces have no title bar: the title is left to a backend with a screen.
    void SetSurfaceTitle(HWND, const std::string&) override {}
    HDC GetSurfaceDC(HWND topLevel, POINT origin, const RECT& clip, const std::vector<RECT>& excluded) override;
    void ReleaseSurfaceDC(HWND topLevel, HDC hdc) override;
    void Present(HWND topLevel, const RECT& area) override;
    void FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) override;
    void SetPointer(HCURSOR cursor, bool visible) override;
    std::unique_ptr<ContextScope> EnterContext(HDC hdc, POINT offset, const RECT& clip) override;
    bool SetLayeredPicture(HWND topLevel, HDC source, POINT sourceOrigin, SIZE size,
                           const BLENDFUNCTION* blend) override;

    SurfaceStore& Store() { return FStore; }

private:
    SurfaceStore FStore;
};
} // namespace display

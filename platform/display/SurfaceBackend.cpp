#include "display/SurfaceBackend.h"

#include "gdi/DeviceContext.h"
#include "gdi/Shapes.h"

namespace display
{
void SurfaceBackend::CreateSurface(HWND hwnd, const RECT& screenRect, DWORD) { FStore.Create(hwnd, screenRect); }

void SurfaceBackend::DestroySurface(HWND hwnd) { FStore.Destroy(hwnd); }

void SurfaceBackend::SetSurfaceBounds(HWND hwnd, const RECT& screenRect) { FStore.SetBounds(hwnd, screenRect); }

void SurfaceBackend::SetSurfaceVisible(HWND hwnd, bool visible, DWORD) { FStore.SetVisible(hwnd, visible); }

void SurfaceBackend::SetSurfaceOrder(const std::vector<HWND>&) {}

HDC SurfaceBackend::GetSurfaceDC(HWND topLevel, POINT origin, const RECT& clip, const std::vector<RECT>& excluded)
{
    return FStore.GetDC(topLevel, origin, clip, excluded);
}

void SurfaceBackend::ReleaseSurfaceDC(HWND, HDC hdc) { DeleteDC(hdc); }

void SurfaceBackend::Present(HWND, const RECT&) {}

void SurfaceBackend::FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) { FillRect(hdc, &rect, brush); }

void SurfaceBackend::SetPointer(HCURSOR, bool) {}
} // namespace display

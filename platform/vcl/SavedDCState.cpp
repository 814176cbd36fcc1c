/*
 * Takes a copy of the origin and clip on construction and restores both on destruction. Enter may
 * run in between, more than once, since its moves add up.
 */
#include "vcl/SavedDCState.h"

#include "gdi/DeviceContext.h"

namespace vcl_detail
{
SavedDCState::SavedDCState(HDC DC) : FDC(DC)
{
    GetViewportOrgEx(DC, &FOrigin);
    if (auto State = gdi::LookupDC(DC); State && State->Clip)
    {
        // A copy is needed because Enter narrows the context's own clip.
        FClip = cairo_region_copy(State->Clip.get());
        FHadClip = true;
    }
}

SavedDCState::~SavedDCState()
{
    SetViewportOrgEx(FDC, FOrigin.x, FOrigin.y, nullptr);
    if (auto State = gdi::LookupDC(FDC))
    {
        if (FHadClip)
            State->Clip.reset(FClip);
        else
            State->Clip.reset();
        // The context owns the region now; clearing the pointer keeps it from being destroyed
        // twice.
        FClip = nullptr;
    }
    if (FClip)
        cairo_region_destroy(FClip);
}

void SavedDCState::Enter(int DX, int DY, int Width, int Height)
{
    POINT Origin;
    GetViewportOrgEx(FDC, &Origin);
    // The origin moves first, so that the clip rectangle is taken in the child's coordinates.
    SetViewportOrgEx(FDC, Origin.x + DX, Origin.y + DY, nullptr);
    IntersectClipRect(FDC, 0, 0, Width, Height);
}
} // namespace vcl_detail

#pragma once
// Keeps a device context's viewport origin and clip region and puts them back when it goes, so
// that a child can be painted with its own origin and clipping into its parent's context.

#include "gdi/GdiTypes.h"
#include "win/WinTypes.h"

#include <cairo.h>

namespace vcl_detail
{
class SavedDCState
{
public:
    explicit SavedDCState(HDC DC);
    ~SavedDCState();
    SavedDCState(const SavedDCState&) = delete;
    SavedDCState& operator=(const SavedDCState&) = delete;

    // Moves the origin by (DX, DY) and narrows the clip to (0, 0, Width, Height) there.
    void Enter(int DX, int DY, int Width, int Height);

private:
    HDC FDC;
    POINT FOrigin;
    cairo_region_t* FClip = nullptr;
    bool FHadClip = false;
};
} // namespace vcl_detail

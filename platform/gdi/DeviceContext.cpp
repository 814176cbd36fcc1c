/*
 * Keeps a process-wide table from context handles to context objects and implements the calls that
 * create, change and query them. A handle is the object's address, and LookupDC trades it for a
 * shared pointer, so a context deleted on another thread stays alive until the running call lets
 * go of it. The table's lock covers the table alone, not the fields of a context. Selected objects
 * are co-owned by the context, and selecting a bitmap also rebinds the Cairo target. The clip is
 * stored in device coordinates, while drawing and clip rectangles arrive in logical ones and are
 * shifted by the origins.
 */
#include "gdi/DeviceContext.h"

#include "gdi/DrawScope.h"
#include "win/LastError.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace
{
struct DcTable
{
    std::mutex Lock; // guarded by Lock: Contexts
    std::unordered_map<HDC, std::shared_ptr<HDC__>> Contexts;
};

DcTable& ProcessDcTable()
{
    // Allocated once and not deleted, so the table remains usable while other static objects are
    // being destroyed at exit.
    static DcTable* table = new DcTable;
    return *table;
}

HDC Register(std::shared_ptr<HDC__> dc)
{
    // Read the address before the move below empties the pointer.
    HDC handle = dc.get();
    auto& table = ProcessDcTable();
    std::lock_guard lock(table.Lock);
    table.Contexts.emplace(handle, std::move(dc));
    return handle;
}

// The 1x1 bitmap a fresh memory context has selected.
HBITMAP DefaultBitmap()
{
    // Built once and shared by the memory contexts, so drawing before a real bitmap is selected
    // can reach just this one pixel.
    static HBITMAP bitmap = [] {
        auto object = std::make_shared<HBITMAP__>(gdi::CreateArgbSurface(1, 1), false);
        object->Stock = true;
        return static_cast<HBITMAP>(gdi::RegisterObject(std::move(object)));
    }();
    return bitmap;
}

// Leaves the bitmap alone: CreateCompatibleDC sets one, while a context over an existing surface
// keeps a null Bitmap.
void SelectDefaults(HDC__& dc)
{
    dc.Pen = gdi::LookupObjectAs<HPEN__>(GetStockObject(BLACK_PEN));
    dc.Brush = gdi::LookupObjectAs<HBRUSH__>(GetStockObject(WHITE_BRUSH));
    dc.Font = gdi::LookupObjectAs<HFONT__>(GetStockObject(SYSTEM_FONT));
}

// Accepts the two formats with 32 bits per pixel, because pixel access such as GetPixel reads rows
// as 32-bit words.
bool IsImageSurface(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const auto format = cairo_image_surface_get_format(surface);
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
}

// A rectangle in logical coordinates as a device-space region.
gdi::RegionPtr DeviceRect(const HDC__& dc, int left, int top, int right, int bottom)
{
    // Corners may come in either order; Cairo needs a non-negative size. With an x offset of 5,
    // left 30 and right 10 give x 15 and width 20.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    cairo_rectangle_int_t r{left + dc.OffsetX(), top + dc.OffsetY(), right - left, bottom - top};
    return gdi::RegionPtr(cairo_region_create_rectangle(&r));
}

// Stands in for a null Clip where a real region is needed to compute with.
gdi::RegionPtr WholeSurface(const HDC__& dc)
{
    cairo_rectangle_int_t r{0, 0, dc.Width(), dc.Height()};
    return gdi::RegionPtr(cairo_region_create_rectangle(&r));
}

int Complexity(const cairo_region_t* region)
{
    const int n = cairo_region_num_rectangles(region);
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}
} // namespace

// The context cannot draw yet: Surface and Cr stay null until Bind is called.
HDC__::HDC__(bool memory) : Memory(memory)
{
    SelectDefaults(*this);
}

// The old Cairo context holds its own reference on the old surface, so replacing Surface first is
// sound. Clip, origins, colours and modes carry over to the new surface.
void HDC__::Bind(gdi::SurfacePtr surface, bool bottomUp)
{
    Surface = std::move(surface);
    BottomUp = bottomUp;
    Cr.reset(cairo_create(Surface.get()));
}

namespace gdi
{
std::shared_ptr<HDC__> LookupDC(HDC hdc)
{
    auto& table = ProcessDcTable();
    {
        std::lock_guard lock(table.Lock);
        auto it = table.Contexts.find(hdc);
        if (it != table.Contexts.end())
            return it->second;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HDC CreateDCForSurface(cairo_surface_t* surface)
{
    // Width and Height use image-surface calls, so other surface types are turned away here.
    if (!IsImageSurface(surface))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_shared<HDC__>(false);
    dc->Bind(ReferenceSurface(surface), false);
    return Register(std::move(dc));
}

// The pointer is borrowed: it lasts while the context exists and is not bound to another surface,
// unless the caller takes a reference.
cairo_surface_t* DCSurface(HDC hdc)
{
    auto dc = LookupDC(hdc);
    return dc ? dc->Surface.get() : nullptr;
}
} // namespace gdi

// The argument is ignored; the new context is the same whatever handle is passed.
HDC CreateCompatibleDC(HDC)
{
    auto dc = std::make_shared<HDC__>(true);
    dc->Bitmap = gdi::LookupObjectAs<HBITMAP__>(DefaultBitmap());
    dc->Bind(gdi::ReferenceSurface(dc->Bitmap->Surface.get()), false);
    return Register(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    auto& table = ProcessDcTable();
    // Declared before the lock so that it is destroyed after it: the context's Cairo state and
    // selected objects are released with the table unlocked. If another call still holds the
    // context, the release waits for that call.
    std::shared_ptr<HDC__> dying;
    std::lock_guard lock(table.Lock);
    auto it = table.Contexts.find(hdc);
    if (it == table.Contexts.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    dying = std::move(it->second);
    table.Contexts.erase(it);
    return TRUE;
}

// The object's own type picks the slot it goes into. The handle returned is a plain pointer that
// gives the caller no ownership.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    auto dc = gdi::LookupDC(hdc);
    auto object = gdi::LookupObject(h);
    if (!dc || !object)
        return nullptr;
    switch (object->ObjectType())
    {
    case OBJ_PEN:
    {
        HGDIOBJ previous = dc->Pen.get();
        dc->Pen = std::static_pointer_cast<HPEN__>(object);
        return previous;
    }
    case OBJ_BRUSH:
    {
        HGDIOBJ previous = dc->Brush.get();
        dc->Brush = std::static_pointer_cast<HBRUSH__>(object);
        return previous;
    }
    case OBJ_FONT:
    {
        HGDIOBJ previous = dc->Font.get();
        dc->Font = std::static_pointer_cast<HFONT__>(object);
        return previous;
    }
    case OBJ_BITMAP:
    {
        // A context over an existing surface is tied to that surface, so a bitmap cannot replace
        // it.
        if (!dc->Memory)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HGDIOBJ previous = dc->Bitmap.get();
        dc->Bitmap = std::static_pointer_cast<HBITMAP__>(object);
        // Rebinding must follow the change of Bitmap, since the surface and row order are taken
        // from the new one.
        dc->Bind(gdi::ReferenceSurface(dc->Bitmap->Surface.get()), dc->Bitmap->BottomUp);
        return previous;
    }
    case OBJ_REGION:
        // A region is copied into the clip, so there is no previous handle to give back; the
        // result is the region's complexity code cast to a handle.
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return nullptr;
    switch (type)
    {
    case OBJ_PEN:
        return dc->Pen.get();
    case OBJ_BRUSH:
        return dc->Brush.get();
    case OBJ_FONT:
        return dc->Font.get();
    case OBJ_BITMAP:
        return dc->Bitmap.get();
    }
    return nullptr;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    // Clearing the top byte keeps a stored colour distinct from CLR_INVALID, which has it set.
    return std::exchange(dc->BkColor, color & 0x00FFFFFF);
}

COLORREF GetBkColor(HDC hdc)
{
    auto dc = gdi::LookupDC(hdc);
    return dc ? dc->BkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    auto dc = gdi::LookupDC(hdc);
    // Zero signals failure and is neither of the accepted modes, so it cannot be confused with a
    // previous mode.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->BkMode, mode);
}

int GetBkMode(HDC hdc)
{
    auto dc = gdi::LookupDC(hdc);
    return dc ? dc->BkMode : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->TextColor, color & 0x00FFFFFF);
}

COLORREF GetTextColor(HDC hdc)
{
    auto dc = gdi::LookupDC(hdc);
    return dc ? dc->TextColor : CLR_INVALID;
}

int SetStretchBltMode(HDC hdc, int mode)
{
    auto dc = gdi::LookupDC(hdc);
    // The accepted modes are a contiguous range, both ends included.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(dc->StretchMode, mode);
}

int GetStretchBltMode(HDC hdc)
{
    auto dc = gdi::LookupDC(hdc);
    return dc ? dc->StretchMode : 0;
}

int SetPolyFillMode(HDC hdc, int mode)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(dc->PolyFillMode, mode);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->ViewportOrg;
    // Clip is in device coordinates, so moving the origin shifts later drawing but leaves the clip
    // where it was.
    dc->ViewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !lppoint)
        return FALSE;
    *lppoint = dc->ViewportOrg;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->WindowOrg;
    // Works against the viewport origin: viewport x 10 and window x 4 give an offset of 6, so
    // logical x 4 lands on device x 10.
    dc->WindowOrg = POINT{x, y};
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !lppoint)
        return FALSE;
    *lppoint = dc->WindowOrg;
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return ERROR;
    if (!hrgn)
    {
        // A null region removes the clip, which is different from an empty region: that one hides
        // everything.
        dc->Clip.reset();
        return SIMPLEREGION;
    }
    const cairo_region_t* region = gdi::RegionData(hrgn);
    if (!region)
        return ERROR;
    // A copy, so later changes to the caller's region do not reach the context. Its coordinates
    // are taken as device ones, with no offset added.
    dc->Clip.reset(cairo_region_copy(region));
    return Complexity(dc->Clip.get());
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return ERROR;
    // A null Clip means the whole surface, so it is made explicit before being narrowed.
    if (!dc->Clip)
        dc->Clip = WholeSurface(*dc);
    auto rect = DeviceRect(*dc, left, top, right, bottom);
    cairo_region_intersect(dc->Clip.get(), rect.get());
    return Complexity(dc->Clip.get());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return ERROR;
    // Subtracting needs a real region too. Excluding the whole surface leaves an empty region
    // rather than a null one, so nothing is drawn afterwards.
    if (!dc->Clip)
        dc->Clip = WholeSurface(*dc);
    auto rect = DeviceRect(*dc, left, top, right, bottom);
    cairo_region_subtract(dc->Clip.get(), rect.get());
    return Complexity(dc->Clip.get());
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc || !lprect)
        return ERROR;
    // A fresh region, so cutting it down leaves Clip itself unchanged. The box goes back in
    // logical coordinates: an unclipped 100x50 surface with offsets 10 and 5 reports -10, -5, 90,
    // 45.
    auto visible = WholeSurface(*dc);
    if (dc->Clip)
        cairo_region_intersect(visible.get(), dc->Clip.get());
    cairo_rectangle_int_t box;
    cairo_region_get_extents(visible.get(), &box);
    *lprect = RECT{box.x - dc->OffsetX(), box.y - dc->OffsetY(), box.x + box.width - dc->OffsetX(),
                   box.y + box.height - dc->OffsetY()};
    return Complexity(visible.get());
}

BOOL GdiFlush()
{
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    x += dc->OffsetX();
    y += dc->OffsetY();
    if (x < 0 || y < 0 || x >= dc->Width() || y >= dc->Height())
        return CLR_INVALID;
    // Finishes pending Cairo drawing before the pixel memory is read directly.
    cairo_surface_flush(dc->Surface.get());
    // y counts from the top; PixelRow is told the row order. A pixel 0xFF102030 yields red 0x10,
    // green 0x20 and blue 0x30.
    const std::uint32_t pixel = gdi::PixelRow(dc->Surface.get(), y, dc->BottomUp)[x];
    // The colour bytes as stored; GDI ignores the alpha byte.
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    auto dc = gdi::LookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    {
        // The scope applies origin and clip, so x and y stay logical here, and without
        // antialiasing the unit square covers exactly one pixel.
        gdi::DrawScope scope(*dc);
        scope.SetColor(color);
        cairo_rectangle(scope.Cr(), x, y, 1, 1);
        cairo_fill(scope.Cr());
    }
    return color & 0x00FFFFFF;
}

/*
 * Creates solid and null brushes and resolves brush handles to colours. A handle is either a
 * registered object or a small integer, a system colour index plus one, and ResolveBrush tells
 * them apart. It returns false, leaving the colour untouched, when there is nothing to paint with.
 */
#include "gdi/Brush.h"

#include "gdi/SysColors.h"
#include "win/LastError.h"

#include <array>
#include <cstring>

int HBRUSH__::Describe(int cbBuffer, LPVOID lpvObject) const
{
    if (!lpvObject)
        return sizeof(LOGBRUSH);
    if (cbBuffer < static_cast<int>(sizeof(LOGBRUSH)))
        return 0;
    LOGBRUSH brush;
    brush.lbStyle = Style;
    brush.lbColor = Color;
    std::memcpy(lpvObject, &brush, sizeof brush);
    return sizeof(LOGBRUSH);
}

namespace gdi
{
bool ResolveBrush(HBRUSH brush, COLORREF& color)
{
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Tested before the lookup because these values are not object handles: 6 means
    // GetSysColor(5). The added one keeps index 0 distinct from a null handle.
    if (value >= 1 && value <= COLOR_MENUBAR + 1)
    {
        color = GetSysColor(static_cast<int>(value - 1));
        return true;
    }
    auto object = LookupObjectAs<HBRUSH__>(brush);
    return object && ResolveBrush(*object, color);
}

bool ResolveBrush(const HBRUSH__& brush, COLORREF& color)
{
    if (brush.IsNull())
        return false;
    color = brush.Color;
    return true;
}
} // namespace gdi

HBRUSH CreateSolidBrush(COLORREF color)
{
    // Keeps the three colour bytes and clears the top one.
    return gdi::MakeObject<HBRUSH__>(BS_SOLID, color & 0x00FFFFFF);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return gdi::MakeObject<HBRUSH__>(plbrush->lbStyle, plbrush->lbColor & 0x00FFFFFF);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // Built once, on the first call, so later calls return the same handles with the colours read
    // then.
    static std::array<HBRUSH, COLOR_MENUBAR + 1> brushes = [] {
        std::array<HBRUSH, COLOR_MENUBAR + 1> made{};
        for (int i = 0; i <= COLOR_MENUBAR; ++i)
        {
            auto brush = std::make_shared<HBRUSH__>(BS_SOLID, GetSysColor(i));
            brush->Stock = true;
            made[i] = static_cast<HBRUSH>(gdi::RegisterObject(std::move(brush)));
        }
        return made;
    }();
    if (nIndex < 0 || nIndex > COLOR_MENUBAR)
        return nullptr;
    return brushes[nIndex];
}

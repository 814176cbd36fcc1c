/*
 * Resolves system colours, which are negative because clSystemColor sets the top bit; the low byte
 * is the GetSysColor index.
 */
#include "vcl/GraphicsTypes.h"

#include "gdi/SysColors.h"

int ColorToRGB(TColor Color)
{
    if (Color < 0)
        return static_cast<int>(GetSysColor(Color & 0xFF));
    return Color;
}

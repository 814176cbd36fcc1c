#pragma once
// The graphics types of the class library: colours (0x00BBGGRR; negative values name system
// colours that ColorToRGB resolves), font styles, pen and brush styles, pixel formats,
// transparency modes, text formats and copy modes.

#include "gdi/GdiTypes.h"
#include "vcl/Set.h"

#include <cstdint>

// A colour: 0x00BBGGRR, or clSystemColor | COLOR_xxx for a system colour.
using TColor = int;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);

namespace vcl_graphics
{
constexpr TColor SystemColor(int Index)
{
    return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(Index));
}
} // namespace vcl_graphics

constexpr TColor clScrollBar = vcl_graphics::SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = vcl_graphics::SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = vcl_graphics::SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = vcl_graphics::SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = vcl_graphics::SystemColor(COLOR_MENU);
constexpr TColor clWindow = vcl_graphics::SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = vcl_graphics::SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = vcl_graphics::SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = vcl_graphics::SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = vcl_graphics::SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = vcl_graphics::SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = vcl_graphics::SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = vcl_graphics::SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = vcl_graphics::SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = vcl_graphics::SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = vcl_graphics::SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = vcl_graphics::SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = vcl_graphics::SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = vcl_graphics::SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = vcl_graphics::SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = vcl_graphics::SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = vcl_graphics::SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = vcl_graphics::SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = vcl_graphics::SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = vcl_graphics::SystemColor(COLOR_INFOBK);
constexpr TColor clHotLight = vcl_graphics::SystemColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = vcl_graphics::SystemColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = vcl_graphics::SystemColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = vcl_graphics::SystemColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = vcl_graphics::SystemColor(COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour: system colours are looked up, every other value is returned as is.
int ColorToRGB(TColor Color);

enum TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
using TFontStyles = Set<TFontStyle, fsBold, fsStrikeOut>;

using TFontCharset = std::uint8_t;

// The values of the platform's font quality field.
enum TFontQuality
{
    fqDefault,
    fqDraft,
    fqProof,
    fqNonAntialiased,
    fqAntialiased,
    fqClearType,
    fqClearTypeNatural
};

// The values of the platform's pen styles.
enum TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

// A brush paints solid or not at all.
enum TBrushStyle
{
    bsSolid,
    bsClear
};

enum TPixelFormat
{
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// tmAuto takes a bitmap's transparent colour from its bottom-left pixel; tmFixed uses the colour
// that was set.
enum TTransparentMode
{
    tmAuto,
    tmFixed
};

enum TTextFormats
{
    tfBottom,
    tfCalcRect,
    tfCenter,
    tfEditControl,
    tfEndEllipsis,
    tfPathEllipsis,
    tfExpandTabs,
    tfLeft,
    tfNoClip,
    tfNoPrefix,
    tfRight,
    tfSingleLine,
    tfTop,
    tfVerticalCenter,
    tfWordBreak,
    tfWordEllipsis
};
using TTextFormat = Set<TTextFormats, tfBottom, tfWordEllipsis>;

// A raster operation for CopyRect.
using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmWhiteness = WHITENESS;

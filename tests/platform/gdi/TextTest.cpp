#include "GdiTestSupport.h"

#include "gdi/Font.h"
#include "gdi/FontConfiguration.h"

#include <cstring>
#include <string>

using gdi_test::Canvas;
using gdi_test::Selected;

namespace
{
HFONT MakeFont(int height, LONG weight = FW_NORMAL, const char* face = "DejaVu Sans")
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, face);
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
// The family of the font Pango draws a face name with.
std::string DrawnFamily(const char* face)
{
    HFONT font = MakeFont(-12, FW_NORMAL, face);
    PangoFont* loaded = pango_font_map_load_font(gdi::ThreadFontMap(), gdi::ThreadPangoContext(true),
                                                 font->Description());
    std::string family = "(none)";
    if (loaded)
    {
        PangoFontDescription* described = pango_font_describe(loaded);
        family = pango_font_description_get_family(described);
        pango_font_description_free(described);
        g_object_unref(loaded);
    }
    DeleteObject(font);
    return family;
}
} // namespace

// Face names resolve through the project's own table and font configuration, whatever the machine
// has: with the URW fonts installed, its fontconfig draws "Arial" in Nimbus Sans and "Courier New"
// in Nimbus Mono PS; here they stay DejaVu, and even a face the machine has is not used.
TEST(Text, FaceNamesResolveToTheProjectsFamiliesOnEveryMachine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "DejaVu Sans"},
        {"tahoma", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Segoe UI", "DejaVu Sans"},
        {"Courier New", "DejaVu Sans Mono"},
        {"Times New Roman", "DejaVu Serif"},
        {"DejaVu Serif", "DejaVu Serif"},
        {"Nimbus Sans", "DejaVu Sans"},
        {"No Such Face", "DejaVu Sans"},
        {"", "DejaVu Sans"},
    };
    for (const auto& [face, family] : cases)
        EXPECT_EQ(DrawnFamily(face), family) << face;

    // The configuration holds no other font at all.
    FcFontSet* fonts = FcConfigGetFonts(gdi::ProjectFontConfig(), FcSetSystem);
    ASSERT_TRUE(fonts);
    EXPECT_GE(fonts->nfont, 3);
    for (int i = 0; i < fonts->nfont; ++i)
    {
        FcChar8* family = nullptr;
        ASSERT_EQ(FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family), FcResultMatch);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(family)).rfind("DejaVu ", 0), 0u) << family;
    }
}

TEST(Text, HeightSignRule)
{
    Canvas c(10, 10);
    struct Case
    {
        int height;
        int minCell, maxCell;
    };
    // Negative: em height in pixels, the cell is taller; positive: the cell height itself.
    const Case cases[] = {{-12, 13, 16}, {-20, 22, 25}, {20, 19, 21}, {14, 13, 15}};
    for (const auto& k : cases)
    {
        Selected font(c.Dc, MakeFont(k.height));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.Dc, &tm));
        EXPECT_GE(tm.tmHeight, k.minCell) << k.height;
        EXPECT_LE(tm.tmHeight, k.maxCell) << k.height;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32(c.Dc, "Height", 6, &size));
        EXPECT_EQ(size.cy, tm.tmHeight);
    }
}

TEST(Text, ExtentsGrowWithTextAndBoldness)
{
    Canvas c(10, 10);
    SIZE one, two, bold;
    {
        Selected font(c.Dc, MakeFont(-14));
        GetTextExtentPoint32(c.Dc, "tyfl1q", 6, &one);
        GetTextExtentPoint32(c.Dc, "tyfl1qtyfl1q", 12, &two);
    }
    {
        Selected font(c.Dc, MakeFont(-14, FW_BOLD));
        GetTextExtentPoint32(c.Dc, "tyfl1q", 6, &bold);
    }
    EXPECT_GT(one.cx, 25); // about 7 px per character at 14 px
    EXPECT_LT(one.cx, 60);
    EXPECT_NEAR(two.cx, 2 * one.cx, 2);
    EXPECT_GT(bold.cx, one.cx);
}

TEST(Text, TextOutInksInsideItsCellInTextColour)
{
    Canvas c(120, 40);
    Selected font(c.Dc, MakeFont(-16));
    SetBkMode(c.Dc, TRANSPARENT);
    SetTextColor(c.Dc, RGB(255, 0, 0));
    ASSERT_TRUE(TextOut(c.Dc, 10, 5, "Qhlgyj", 6));
    SIZE size;
    GetTextExtentPoint32(c.Dc, "Qhlgyj", 6, &size);
    const RECT ink = c.InkBox();
    ASSERT_FALSE(gdi_test::Empty(ink));
    EXPECT_TRUE(Inside(ink, RECT{10 - 1, 5, 10 + size.cx + 1, 5 + size.cy}))
        << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    EXPECT_GT(ink.right - ink.left, size.cx / 2);
    // Some pixel of the ink is pure text colour (the stems are solid).
    bool solid = false;
    for (int y = ink.top; y < ink.bottom && !solid; ++y)
        for (int x = ink.left; x < ink.right && !solid; ++x)
            solid = GetPixel(c.Dc, x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(solid);
}

TEST(Text, OpaqueBackgroundAndExtTextOutFill)
{
    Canvas c(100, 40);
    SetBkColor(c.Dc, RGB(0, 0, 255));
    TextOut(c.Dc, 0, 0, "ab", 2); // opaque by default: the cell is filled
    EXPECT_EQ(GetPixel(c.Dc, 0, 0), RGB(0, 0, 255));
    RECT r{50, 10, 90, 30};
    SetBkColor(c.Dc, RGB(0, 255, 0));
    ExtTextOut(c.Dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr); // a plain solid fill
    EXPECT_EQ(GetPixel(c.Dc, 50, 10), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.Dc, 89, 29), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.Dc, 90, 29), RGB(255, 255, 255));
}

TEST(Text, DrawTextCalcRectMeasures)
{
    Canvas c(10, 10);
    Selected font(c.Dc, MakeFont(-12));
    const char* text = "one two three four five six";
    SIZE size;
    GetTextExtentPoint32(c.Dc, text, static_cast<int>(std::strlen(text)), &size);
    RECT single{0, 0, 10, 0};
    const int h = DrawText(c.Dc, text, -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.right, size.cx);
    EXPECT_NEAR(h, size.cy, 2);
    RECT wrapped{0, 0, 60, 0};
    const int hw = DrawText(c.Dc, text, -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(hw, 3 * h - 2);
    EXPECT_LE(wrapped.right, 60);
    RECT lines{0, 0, 10, 0};
    EXPECT_NEAR(DrawText(c.Dc, "a\nb", -1, &lines, DT_CALCRECT), 2 * h, 2);
    RECT prefix{0, 0, 0, 0}, plain{0, 0, 0, 0};
    DrawText(c.Dc, "&File", -1, &prefix, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.Dc, "File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefix.right, plain.right);
}

TEST(Text, DrawTextAlignsAndShortensWithEllipsis)
{
    Canvas c(200, 60);
    Selected font(c.Dc, MakeFont(-12));
    SetBkMode(c.Dc, TRANSPARENT);

    RECT box{0, 0, 200, 60};
    DrawText(c.Dc, "Centre", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT ink = c.InkBox();
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 4);

    c.Clear(RGB(255, 255, 255));
    DrawText(c.Dc, "Right", -1, &box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    ink = c.InkBox();
    EXPECT_NEAR(ink.right, 200, 2);
    EXPECT_GT(ink.top, 40);

    // Too long for 80 px: cut with an ellipsis, nothing drawn past the rectangle.
    c.Clear(RGB(255, 255, 255));
    const char* longText = "A rather long channel name that does not fit";
    RECT narrow{10, 10, 90, 30};
    DrawText(c.Dc, longText, -1, &narrow, DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOCLIP);
    ink = c.InkBox();
    EXPECT_LE(ink.right, 90);
    EXPECT_GT(ink.right, 70); // filled up to near the edge
    // Without the ellipsis the clipped text reaches the edge too, but the ellipsis version differs.
    Canvas clipped(200, 60);
    Selected font2(clipped.Dc, MakeFont(-12));
    SetBkMode(clipped.Dc, TRANSPARENT);
    DrawText(clipped.Dc, longText, -1, &narrow, DT_SINGLELINE);
    bool differs = false;
    for (int x = 60; x < 90 && !differs; ++x)
        for (int y = 10; y < 30 && !differs; ++y)
            differs = GetPixel(c.Dc, x, y) != GetPixel(clipped.Dc, x, y);
    EXPECT_TRUE(differs);
}

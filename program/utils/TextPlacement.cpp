/*
 * Measures texts of several lines and works out where rectangles go, next to a reader for clock
 * texts. Both size functions end in the canvas version, which cuts the text with SplitLines; the
 * font version only supplies a scratch canvas for it. CenterRect and AlignRect are plain
 * arithmetic on their arguments and draw nothing.
 */
#include "utils/TextPlacement.h"

#include "vcl/EConvertError.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<String> SplitLines(const String& text)
{
    std::vector<String> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        // "\r\n" counts as one break, a lone "\r" or "\n" as one each. An empty line in the middle
        // is kept but a break at the end adds none: "a\n\nb\n" gives "a", "" and "b".
        if (text[i] == '\r' || text[i] == '\n')
        {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        }
        else
            ++i;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}
} // namespace

TSize GetMultiLineTextSize(TCanvas* canvas, const String& text)
{
    const std::vector<String> lines = SplitLines(text);
    if (lines.empty())
        return TSize(0, 0);
    int width = 0;
    for (const String& line : lines)
        width = std::max(width, canvas->TextWidth(line));
    // The height of the first line stands for all of them, and each further line adds that height
    // plus a gap of 4: three lines of height 13 take 13 + 2 * 17 = 47.
    const int h = canvas->TextHeight(lines.front());
    const int n = static_cast<int>(lines.size());
    return TSize(width, h + (n - 1) * (h + 4));
}

TSize GetMultiLineTextSize(TFont* font, const String& text)
{
    // The bitmap lends its canvas for measuring, so the caller needs no canvas of its own.
    TBitmap scratch;
    scratch.Canvas()->Font()->Assign(font);
    return GetMultiLineTextSize(scratch.Canvas(), text);
}

TRect CenterRect(const TRect& area, const TRect& item)
{
    // The position counts from the area's own corner, not from the origin the area is given in;
    // AlignRect, by contrast, adds area.left and area.top.
    const int left = (area.Width() - item.Width()) / 2;
    const int top = (area.Height() - item.Height()) / 2;
    return Bounds(left, top, item.Width(), item.Height());
}

TRect AlignRect(const TRect& area, const TRect& item, TAlignment alignment, TTextLayout layout)
{
    TRect result(0, 0, item.Width(), item.Height());
    // An item up to 5 larger than the area keeps its size; beyond that it is cut to 5 less than
    // the area. In an area 100 wide, 104 stays 104 and 110 becomes 95.
    if (area.Width() < item.Width() - 5)
        result.right = area.Width() - 5;
    if (area.Height() < item.Height() - 5)
        result.bottom = area.Height() - 5;
    int dx = area.left;
    int dy = area.top;
    if (alignment == taRightJustify)
        dx += area.Width() - item.Width();
    else if (alignment == taCenter)
        dx += (area.Width() - item.Width()) / 2;
    if (layout == tlCenter)
        dy += (area.Height() - item.Height()) / 2;
    else if (layout == tlBottom)
        dy += area.Height() - item.Height();
    return TRect(result.left + dx, result.top + dy, result.right + dx, result.bottom + dy);
}

std::int32_t TimeTextToMs(const String& text)
{
    try
    {
        // Copy counts from 1, so the parts come from fixed columns of "hh:mm:ss": "01:02:03" gives
        // 3723000. The separators are not checked, and text after the eighth character is ignored.
        const int hours = StrToInt(Copy(text, 1, 2));
        const int minutes = StrToInt(Copy(text, 4, 2));
        const int seconds = StrToInt(Copy(text, 7, 2));
        return minutes * 60000 + hours * 3600000 + seconds * 1000;
    }
    catch (const EConvertError&)
    {
        // One part that StrToInt cannot convert makes the whole time 0.
        return 0;
    }
}

/*
 * Stores text layout settings for other code to read. The setters replace the old value and accept
 * what they are given, except for the character ranges, whose count and pointer are checked first.
 */
#pragma once
// How text sits in a layout rectangle: horizontal and vertical alignment, wrapping, trimming, and
// the character ranges whose regions MeasureCharacterRanges reports.

#include "gdi/GdiPlusTypes.h"

#include <vector>

namespace Gdiplus
{
class StringFormat
{
public:
    explicit StringFormat(INT formatFlags = 0) : FFlags(formatFlags) {}

    Status SetAlignment(StringAlignment align)
    {
        FAlign = align;
        return Ok;
    }
    StringAlignment GetAlignment() const { return FAlign; }
    Status SetLineAlignment(StringAlignment align)
    {
        FLineAlign = align;
        return Ok;
    }
    StringAlignment GetLineAlignment() const { return FLineAlign; }
    // Replaces the whole set; to add one flag, combine it with GetFormatFlags() first.
    Status SetFormatFlags(INT flags)
    {
        FFlags = flags;
        return Ok;
    }
    INT GetFormatFlags() const { return FFlags; }
    Status SetTrimming(StringTrimming trimming)
    {
        FTrimming = trimming;
        return Ok;
    }
    StringTrimming GetTrimming() const { return FTrimming; }
    // Copies the ranges, so the caller's array may go away afterwards. A count of 0, even with a
    // null pointer, clears the list.
    Status SetMeasurableCharacterRanges(INT count, const CharacterRange* ranges)
    {
        if (count < 0 || (count > 0 && !ranges))
            return InvalidParameter;
        FRanges.assign(ranges, ranges + count);
        return Ok;
    }
    INT GetMeasurableCharacterRangeCount() const { return static_cast<INT>(FRanges.size()); }
    // Refers to the live list, so the next SetMeasurableCharacterRanges changes what the caller
    // sees.
    const std::vector<CharacterRange>& Ranges() const { return FRanges; }

private:
    INT FFlags;
    StringAlignment FAlign = StringAlignmentNear;
    StringAlignment FLineAlign = StringAlignmentNear;
    StringTrimming FTrimming = StringTrimmingCharacter;
    std::vector<CharacterRange> FRanges;
};
} // namespace Gdiplus

#pragma once
// The colour markup of a graphic panel item's caption: an HTML-like font tag with a colour
// attribute in #RRGGBB form and an underline attribute, closed by its end tag:
//     <font color="#FF0000" style="text-decoration:underline">Rec</font> 00:10
// Tags are found without regard to case and spaces inside an opening tag are ignored. Runs do
// not nest. Text that does not follow the grammar is drawn as it stands.

#include "vcl/System.h"

#include <cstdint>
#include <vector>

// One run of a caption.
struct TStringColor
{
    // 1-based position of the run's first character in the caption without markup, and its
    // length, both in characters.
    int CharStart = 0;
    int CharCount = 0;
    // 0xAARRGGBB; 0xFFFFFFFF when the tag named no readable colour.
    std::uint32_t RunColor = 0xFFFFFFFF;
    // Whether the tag named a colour; a run without one is drawn in the font's colour.
    bool HasColor = false;
    bool Underline = false;
};

// Takes the markup out of Caption: the text to draw, and its runs in caption order.
void ParseColorRuns(const String& Caption, String& PlainText, std::vector<TStringColor>& Runs);

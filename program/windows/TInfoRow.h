#pragma once
// The rows of the info panel's strip: a row holds texts (__tagText) that lie side by side or are
// stacked, and lays them out inside the rectangle the panel gives it, in reference pixels.

#include "vcl/System.h"
#include "vcl/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFont;

// One text of a row: where it lies (reference pixels), what it says, in which font and how it is
// aligned in its rectangle.
struct __tagText
{
    explicit __tagText(TFont* AFont);
    ~__tagText();
    __tagText(const __tagText&) = delete;
    __tagText& operator=(const __tagText&) = delete;

    TRect Rect{};
    String Text;
    bool Visible = true;
    // Owned copy of the font given when the text was added.
    std::unique_ptr<TFont> Font;
    // 0 left, 1 right, 2 centre.
    std::uint8_t HAlign = 0;
    // 0 top, 1 middle, 2 bottom.
    std::uint8_t VAlign = 1;
    // Height inside a stacked row; 0 takes a share of what the fixed texts leave.
    std::int32_t FixedHeight = 0;
};

class TInfoRow
{
public:
    // Texts side by side (1) or stacked (2).
    static constexpr int LayoutSideBySide = 1;
    static constexpr int LayoutStacked = 2;

    // A new visible, empty, left and middle-aligned text with a copy of the font.
    __tagText* AddText(TFont* Font);
    // The text, or null when the index is out of range.
    __tagText* GetText(int Index) const;
    int Count() const { return static_cast<int>(Texts.size()); }
    // The row is visible and at least one of its texts is.
    bool HasVisibleTexts() const;
    // The row's layout operation (named apart from the field Layout): gives the visible texts
    // their rectangles inside the row's rectangle. A row whose visible texts all have a fixed
    // height lays nothing out (there is no share to divide).
    void LayoutTexts(const TRect& RowRect);

    std::vector<std::unique_ptr<__tagText>> Texts;
    bool Visible = true;
    int Layout = LayoutSideBySide;
};

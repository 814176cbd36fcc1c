/*
 * Fills a strip row with texts and divides the row's rectangle among the visible ones. AddText
 * appends a text, and LayoutTexts later writes each Rect in two passes: the first counts the
 * shares, the second places the texts. Hidden texts are passed over in both, so they take no room
 * and keep their old rectangle.
 */
#include "windows/TInfoRow.h"

#include "vcl/TFont.h"

#include <cmath>

// A null font leaves the text with a default TFont, so Font is never null after construction.
__tagText::__tagText(TFont* AFont) : Font(std::make_unique<TFont>())
{
    if (AFont)
        Font->Assign(AFont);
}

// Defined here because the header only forward-declares TFont, and unique_ptr needs the full type
// to delete it.
__tagText::~__tagText() = default;

// The row keeps ownership. The pointer stays valid when later texts make the vector grow, since
// each text is its own heap object.
__tagText* TInfoRow::AddText(TFont* Font)
{
    Texts.push_back(std::make_unique<__tagText>(Font));
    return Texts.back().get();
}

__tagText* TInfoRow::GetText(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return Texts[static_cast<size_t>(Index)].get();
}

bool TInfoRow::HasVisibleTexts() const
{
    if (!Visible)
        return false;
    for (const auto& Text : Texts)
        if (Text->Visible)
            return true;
    return false;
}

void TInfoRow::LayoutTexts(const TRect& RowRect)
{
    int Fixed = 0;
    int Shares = 0;
    for (const auto& Text : Texts)
    {
        if (!Text->Visible)
            continue;
        if (Text->FixedHeight != 0)
            Fixed += Text->FixedHeight;
        else
            ++Shares;
    }
    // Avoids a division by zero; the texts keep the rectangles they had.
    if (Shares == 0)
        return;
    if (Layout == LayoutStacked)
    {
        // A row 100 high with one fixed text of 20 and two shares gives 80 / 2 + 0.5 = 40.5. In
        // that order the texts lie at 0..20, 20..60 and 60..100.
        const double SlotH = static_cast<double>(RowRect.bottom - RowRect.top - Fixed) / Shares + 0.5;
        int FixedOffset = 0;
        int Share = 0;
        for (const auto& Text : Texts)
        {
            if (!Text->Visible)
                continue;
            const int Top = static_cast<int>(std::trunc(RowRect.top + FixedOffset + Share * SlotH));
            Text->Rect.left = RowRect.left;
            Text->Rect.right = RowRect.right;
            Text->Rect.top = Top;
            if (Text->FixedHeight != 0)
            {
                Text->Rect.bottom = Top + Text->FixedHeight;
                FixedOffset += Text->FixedHeight;
            }
            else
            {
                Text->Rect.bottom = static_cast<int>(std::trunc(Top + SlotH));
                ++Share;
            }
        }
        return;
    }
    // Side by side: every visible text takes a slot; neighbours overlap by 2 pixels so that no
    // seam shows between them.
    const double SlotW = static_cast<double>(RowRect.right - RowRect.left) / Shares + 0.5;
    // With a width of 100 and three sharing texts SlotW is about 33.83, so the texts span 0..35,
    // 33..68 and 67..102.
    int Slot = 0;
    for (const auto& Text : Texts)
    {
        if (!Text->Visible)
            continue;
        const int Left = static_cast<int>(std::trunc(RowRect.left + Slot * SlotW));
        Text->Rect.left = Left;
        Text->Rect.right = static_cast<int>(std::trunc(Left + SlotW + 2));
        Text->Rect.top = RowRect.top;
        Text->Rect.bottom = RowRect.bottom + 2;
        ++Slot;
    }
}

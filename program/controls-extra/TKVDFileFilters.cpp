/*
 * Cuts a filter text at every second bar, hands the resulting name-and-patterns pieces to their
 * own TKVDFileFilter objects, and answers extension lookups from that list.
 */
#include "controls-extra/TKVDFileFilters.h"

#include "vcl/TStringList.h"

#include <algorithm>

void TKVDFileFilters::ParseFilters(const String& Text)
{
    Clear();
    std::size_t Start = 0;
    int Bars = 0;
    for (std::size_t I = 0; I < Text.size(); ++I)
    {
        const bool Last = I + 1 == Text.size();
        if (Text[I] != '|' && !Last)
            continue;
        if (Bars == 0)
        {
            // The bar between a name and its patterns.
            Bars = 1;
            continue;
        }
        // A closing bar stays out of the piece, while a last ordinary character belongs to it:
        // "a|b|c|d" gives "a|b" with End 3 and "c|d" with End 7.
        const std::size_t End = Text[I] == '|' ? I : I + 1;
        auto Filter = std::make_unique<TKVDFileFilter>();
        Filter->ParseFilter(Text.substr(Start, End - Start));
        FItems.push_back(std::move(Filter));
        Start = I + 1;
        Bars = 0;
    }
}

int TKVDFileFilters::FindExtension(const String& Extension) const
{
    for (int I = Count() - 1; I >= 0; --I)
        if (FItems[static_cast<std::size_t>(I)]->HasExtension(Extension))
            return I;
    return -1;
}

void TKVDFileFilters::RemoveEmptyFilters()
{
    std::erase_if(FItems, [](const std::unique_ptr<TKVDFileFilter>& F) { return F->Extensions->Count() == 0; });
}

/*
 * Manages the selection records and hands the list's fade flag and handler to each new one.
 * Records are held by pointer, so one stays valid while the list shifts around it.
 */
#include "controls/TKVDMTSelections.h"

#include <algorithm>

void TKVDMTSelections::Changed()
{
    if (OnChange)
        OnChange(nullptr);
}

TKVDMTSelection* TKVDMTSelections::GetSelection(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return FItems[static_cast<size_t>(Index)].get();
}

void TKVDMTSelections::SetUseFade(bool Value)
{
    FUseFade = Value;
    for (const auto& Item : FItems)
        Item->UseFade = Value;
    Changed();
}

TKVDMTSelection* TKVDMTSelections::Insert(int Index)
{
    auto Item = std::make_unique<TKVDMTSelection>();
    Item->UseFade = FUseFade;
    Item->OnChange = OnChange;
    TKVDMTSelection* Result = Item.get();
    FItems.insert(FItems.begin() + std::clamp(Index, 0, GetCount()), std::move(Item));
    Changed();
    return Result;
}

bool TKVDMTSelections::Split(int Index, int Pos)
{
    TKVDMTSelection* Old = GetSelection(Index);
    if (!Old || !(Old->Start() < Pos && Pos < Old->End()))
        return false;
    const int Start = Old->Start(), End = Old->End(), FadeIn = Old->FadeIn(), FadeOut = Old->FadeOut();
    // Old now sits at Index + 1, but its pointer still holds. The four values were read beforehand
    // because both records are rewritten from them.
    TKVDMTSelection* New = Insert(Index);
    if (Pos < FadeIn)
    {
        New->Set(Start, Pos, Pos, Pos);
        Old->SetStart(Pos);
    }
    else if (Pos < FadeOut)
    {
        // A record 0..100 with fades 20 and 80, cut at 50, gives 0..50 with fades 20 and 50, and
        // 50..100 with fades 50 and 80.
        New->Set(Start, Pos, FadeIn, Pos);
        Old->Set(Pos, End, Pos, FadeOut);
    }
    else
    {
        New->Set(Start, Pos, FadeIn, FadeOut);
        Old->Set(Pos, End, Pos, Pos);
    }
    Changed();
    return true;
}

void TKVDMTSelections::Delete(int Index)
{
    if (Index < 0 || Index >= GetCount())
        return;
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TKVDMTSelections::Clear()
{
    FItems.clear();
    Changed();
}

#pragma once
// What a skinned control gives its skin data so that it hears of skin changes: before a skin
// changes (its record index is no longer valid) and after (look the record up again and redraw).

class TspSkinDataObserver
{
public:
    virtual ~TspSkinDataObserver() = default;
    virtual void BeforeChangeSkinData() {}
    virtual void ChangeSkinData() = 0;
};

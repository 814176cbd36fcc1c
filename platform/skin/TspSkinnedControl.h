#pragma once
// The skin side of a skinned control whose behaviour comes from a class-library control (an
// edit, a combo box, a scroll bar...): TBase is that control, TRecord the record kind it draws
// from. The control takes its look from the record named SkinDataName in SkinData, keeps the
// record's position (FIndex, -1 without a usable record: no skin, an empty skin, no such record
// or one of another kind), looks it up again when the skin changes and redraws. With
// UseSkinFont the record's font becomes the control's font. Without a record it looks and works
// as TBase does.

#include "skin/TspSkinData.h"
#include "skin/TspSkinDataLink.h"
#include "vcl/TComponent.h"

template <class TBase, class TRecord>
class TspSkinnedControl : public TBase
{
public:
    explicit TspSkinnedControl(TComponent* AOwner)
        : TBase(AOwner), FSkinLink(
                             this, [this] { BeforeChangeSkinData(); }, [this] { ChangeSkinData(); })
    {
    }

    TspSkinData* SkinData() const { return FSkinLink.SkinData(); }
    virtual void SetSkinData(TspSkinData* Value) { FSkinLink.SetSkinData(Value); }
    const String& SkinDataName() const { return FSkinDataName; }
    virtual void SetSkinDataName(const String& Value)
    {
        if (Value == FSkinDataName)
            return;
        FSkinDataName = Value;
        ChangeSkinData();
    }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value)
    {
        FUseSkinFont = Value;
        ChangeSkinData();
    }

    int SkinIndex() const { return FIndex; }
    // The record the control draws from, or null.
    TRecord* SkinRecord() const
    {
        TspSkinData* Skin = SkinData();
        if (!Skin || Skin->Empty() || FIndex < 0 || FIndex >= Skin->CtrlCount())
            return nullptr;
        return dynamic_cast<TRecord*>(Skin->CtrlList(FIndex));
    }
    bool Skinned() const { return SkinRecord() != nullptr; }

    // The skin has changed (or gone): look the record up again, take its font, redraw.
    virtual void ChangeSkinData()
    {
        GetSkinData();
        if (this->ComponentState().Contains(csDestroying))
            return;
        if (TRecord* Record = SkinRecord(); Record && FUseSkinFont)
            ApplySkinFont(*Record);
        this->Invalidate();
    }
    virtual void BeforeChangeSkinData() { FIndex = -1; }

protected:
    virtual void GetSkinData()
    {
        FIndex = -1;
        TspSkinData* Skin = SkinData();
        if (!Skin || Skin->Empty())
            return;
        const int Index = Skin->GetControlIndex(FSkinDataName);
        if (Index >= 0 && dynamic_cast<TRecord*>(Skin->CtrlList(Index)))
            FIndex = Index;
    }
    // Puts the record's font on the control (records without a font leave it alone).
    virtual void ApplySkinFont(const TRecord&) {}
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TBase::Notification(AComponent, Operation);
        FSkinLink.Notification(AComponent, Operation);
    }

    String FSkinDataName;
    int FIndex = -1;
    bool FUseSkinFont = true;

private:
    TspSkinDataLink FSkinLink;
};

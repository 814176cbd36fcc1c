#pragma once
// The skin side of a skinned control whose behaviour comes from a class-library control (an
// edit, a combo box, a scroll bar...): TBase is that control, TRecord the record kind it draws
// from. The control takes its look from the record named SkinDataName in SkinData, keeps the
// record's position (FIndex, -1 without a usable record: no skin, an empty skin, no such record
// or one of another kind), looks it up again when the skin changes and redraws. With
// UseSkinFont the record's font becomes the control's font; with UseSkinSize the control takes
// the size its record gives (CalcSize; most records give none). Without a record it looks and works
// as TBase does.

#include "skin/SkinDraw.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinDataLink.h"
#include "vcl/TComponent.h"
#include "vcl/TControl.h"

#include <optional>

template <class TBase, class TRecord>
class TspSkinnedControl : public TBase
{
public:
    explicit TspSkinnedControl(TComponent* AOwner)
        : TBase(AOwner), FSkinLink(
                             this, [this] { BeforeChangeSkinData(); }, [this] { ChangeSkinData(); })
    {}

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

    // Whether the skin may give the control its size (see CalcSize).
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value)
    {
        FUseSkinSize = Value;
        UpdateSkinSize();
    }
    // The size the skin gives the control; leaves W and H alone where it gives none.
    virtual void CalcSize(int& W, int& H) { (void)W, (void)H; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override
    {
        if (FUseSkinSize)
            CalcSize(AWidth, AHeight);
        TBase::SetBounds(ALeft, ATop, AWidth, AHeight);
    }

    int SkinIndex() const { return FIndex; }
    // The record the control draws from, or null.
    TRecord* SkinRecord() const { return skin_ctl::RecordAt<TRecord>(SkinData(), FIndex); }
    bool Skinned() const { return SkinRecord() != nullptr; }

    // The skin has changed (or gone): look the record up again, take its font, redraw.
    virtual void ChangeSkinData()
    {
        GetSkinData();
        if (this->ComponentState().Contains(csDestroying))
            return;
        if (TRecord* Record = SkinRecord(); Record && FUseSkinFont)
            ApplySkinFont(*Record);
        UpdateSkinSize();
        this->Invalidate();
    }
    virtual void BeforeChangeSkinData() { FIndex = -1; }

protected:
    virtual void GetSkinData() { FIndex = skin_ctl::FindRecordIndex<TRecord>(SkinData(), FSkinDataName); }
    // Gives the control the size the skin asks for (a control whose skin sizes its parts, not
    // itself, lays them out again).
    virtual void UpdateSkinSize()
    {
        if (!FUseSkinSize)
            return;
        int W = this->Width(), H = this->Height();
        CalcSize(W, H);
        if (W != this->Width() || H != this->Height())
            TBase::SetBounds(this->Left(), this->Top(), W, H);
    }
    // Puts the record's font on the control (records without a font leave it alone).
    virtual void ApplySkinFont(const TRecord& Record)
    {
        if constexpr (requires { Record.FontName; })
            skin_draw::AssignSkinFont(this->Font(), Record.FontName, Record.FontHeight, Record.FontStyle,
                                      Record.FontColor);
    }
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TBase::Notification(AComponent, Operation);
        FSkinLink.Notification(AComponent, Operation);
    }

    // Hover: the part of the control under the mouse (a button, a tab...), drawn in its active look.
    // HotAt names the part at a client point, NoHot() when there is none there; the control redraws
    // when the hot part changes while it has a record. Controls without such parts keep the defaults.
    virtual int HotAt(int X, int Y)
    {
        (void)X;
        (void)Y;
        return NoHot();
    }
    virtual int NoHot() const { return 0; }
    int Hot() const { return FHot.value_or(NoHot()); }
    void MouseMove(TShiftState Shift, int X, int Y) override
    {
        TBase::MouseMove(Shift, X, Y);
        SetHot(HotAt(X, Y));
    }
    void CMMouseLeave(TMessage& Message) override
    {
        TBase::CMMouseLeave(Message);
        SetHot(NoHot());
    }

    String FSkinDataName;
    int FIndex = -1;
    bool FUseSkinFont = true;
    bool FUseSkinSize = true;

private:
    void SetHot(int Value)
    {
        if (Hot() == Value)
            return;
        FHot = Value;
        if (Skinned())
            this->Invalidate();
    }

    TspSkinDataLink FSkinLink;
    // The hot part; none until the mouse first names one.
    std::optional<int> FHot;
};

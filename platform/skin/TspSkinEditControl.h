#pragma once
// The skin side shared by the skinned edits: TBase is a class-library edit, TRecord an edit-like
// record ("edit" or "spinedit"). The box comes from the record's normal picture or, while the
// edit has the focus, its active picture; the text lies in the record's client rectangle and is
// drawn in the record's font and colours (disabled, normal, active where the record has one).
// With UseSkinSize the edit is as high as the record's picture. Editing, keys and mouse are the
// class-library edit's.

#include "skin/SkinDraw.h"
#include "skin/SkinEditDraw.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TFont.h"

#include <algorithm>

template <class TBase, class TRecord>
class TspSkinEditControl : public TspSkinnedControl<TBase, TRecord>
{
    using TSkinned = TspSkinnedControl<TBase, TRecord>;

public:
    explicit TspSkinEditControl(TComponent* AOwner) : TSkinned(AOwner) {}

    // With a record, the edit is as high as the record's picture.
    void CalcSize(int& W, int& H) override
    {
        (void)W;
        skin_ctl::EditHeightFromRecord(this->SkinRecord(), H);
    }

protected:
    void PaintBackground(TCanvas* Canvas, TRect Rect) override
    {
        const TRecord* Record = this->SkinRecord();
        if (!Record || !skin_ctl::PaintEditBox(Canvas, this, this->SkinData(), *Record, Record->ActiveSkinRect,
                                               this->Focused(), Rect))
            TBase::PaintBackground(Canvas, Rect);
    }
    TColor EditTextColor() const override
    {
        const TRecord* Record = this->SkinRecord();
        if (!Record)
            return TBase::EditTextColor();
        if (!this->Enabled())
            return static_cast<TColor>(Record->DisabledFontColor);
        if constexpr (requires { Record->ActiveFontColor; })
            if (this->Focused())
                return static_cast<TColor>(Record->ActiveFontColor);
        return static_cast<TColor>(Record->FontColor);
    }
    TRect TextArea() const override
    {
        const TRect Plain = TBase::TextArea();
        const TRecord* Record = this->SkinRecord();
        if (!Record)
            return Plain;
        // The record's client rectangle, still leaving out what the base keeps for its buttons.
        TRect Area = skin_ctl::RecordClientArea(*Record, this->Width(), this->Height(), Plain);
        Area.right = std::min(Area.right, Plain.right);
        return Area;
    }
};

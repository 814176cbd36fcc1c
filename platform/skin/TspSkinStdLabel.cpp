/*
 * Keeps a label's font in step with a skin record. A change of skin or record name looks the
 * record up again and then applies the font; the other setters only reapply it, as the record's
 * index does not depend on them. ApplyFont is the one place that writes the label's font, so a
 * font set directly on the label lasts only until its next call.
 */
#include "skin/TspSkinStdLabel.h"

#include "skin/SkinDraw.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspDataSkinStdLabelControl.h"
#include "skin/TspSkinCustomControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TFont.h"

// The first callback drops the index before the skin changes, so no old index is used on new
// records; the second looks it up again.
TspSkinStdLabel::TspSkinStdLabel(TComponent* AOwner)
    : TLabel(AOwner), FSkinLink(
                          this, [this] { FIndex = -1; }, [this] { ChangeSkinData(); }),
      FDefaultFont(std::make_unique<TFont>())
{
    SetTransparent(true);
    FDefaultFont->Assign(Font());
}

// Defined here, where TFont is a complete type, as unique_ptr needs to delete it.
TspSkinStdLabel::~TspSkinStdLabel() = default;

void TspSkinStdLabel::SetSkinData(TspSkinData* Value)
{
    FSkinLink.SetSkinData(Value);
}

void TspSkinStdLabel::SetSkinDataName(const String& Value)
{
    if (Value == FSkinDataName)
        return;
    FSkinDataName = Value;
    ChangeSkinData();
}

void TspSkinStdLabel::SetUseSkinFont(bool Value)
{
    FUseSkinFont = Value;
    ApplyFont();
}

void TspSkinStdLabel::SetDefaultFont(TFont* Value)
{
    // While a record's font is in use the new default is only stored; it shows once the record is
    // gone or UseSkinFont is off.
    FDefaultFont->Assign(Value);
    ApplyFont();
}

TspDataSkinStdLabelControl* TspSkinStdLabel::SkinRecord() const
{
    return skin_ctl::RecordAt<TspDataSkinStdLabelControl>(SkinData(), FIndex);
}

void TspSkinStdLabel::GetSkinData()
{
    FIndex = skin_ctl::FindRecordIndex<TspDataSkinStdLabelControl>(SkinData(), FSkinDataName);
}

void TspSkinStdLabel::ApplyFont()
{
    if (ComponentState().Contains(csDestroying))
        return;
    const TspDataSkinStdLabelControl* Record = SkinRecord();
    if (Record && FUseSkinFont)
        skin_draw::AssignSkinFont(Font(), Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    else
    {
        Font()->Assign(FDefaultFont.get());
        // Only the label's own font is recoloured. FDefaultFont keeps its colour for a parent
        // without the skin's face.
        if (TspSkinCustomControl::ShowsSkinFace(Parent(), SkinData()))
            Font()->SetColor(static_cast<TColor>(SkinData()->SkinColors().cBtnText));
    }
    Invalidate();
}

void TspSkinStdLabel::CMParentColorChanged(TMessage& Message)
{
    TLabel::CMParentColorChanged(Message);
    ApplyFont();
}

void TspSkinStdLabel::ChangeSkinData()
{
    GetSkinData();
    ApplyFont();
}

void TspSkinStdLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TLabel::Notification(AComponent, Operation);
    FSkinLink.Notification(AComponent, Operation);
}

/*
 * Ties a windowed control to its skin record by index rather than by pointer. FSkinLink calls
 * BeforeChangeSkinData, which drops the index, and ChangeSkinData, which finds it again through
 * GetSkinData and redraws. SkinRecord resolves the index at every call.
 */
#include "skin/TspSkinControl.h"

#include "skin/SkinRecordLookup.h"
#include "skin/TspDataSkinControl.h"
#include "skin/TspSkinData.h"

TspSkinControl::TspSkinControl(TComponent* AOwner)
    : TCustomControl(AOwner), FSkinLink(
                                  this, [this] { BeforeChangeSkinData(); }, [this] { ChangeSkinData(); })
{}

TspSkinControl::~TspSkinControl() = default;

void TspSkinControl::SetSkinData(TspSkinData* Value)
{
    FSkinLink.SetSkinData(Value);
}

void TspSkinControl::SetSkinDataName(const String& Value)
{
    if (Value == FSkinDataName)
        return;
    FSkinDataName = Value;
    // A new name can mean another record, so the lookup and redraw run as they do for a new skin.
    ChangeSkinData();
}

TspDataSkinControl* TspSkinControl::SkinRecord() const
{
    return skin_ctl::RecordAt<TspDataSkinControl>(SkinData(), FIndex);
}

bool TspSkinControl::Skinned() const
{
    return SkinRecord() != nullptr;
}

void TspSkinControl::GetSkinData()
{
    FIndex = skin_ctl::FindRecordIndex(SkinData(), FSkinDataName,
                                       [this](const TspDataSkinControl* Record) { return IsRecordOfKind(Record); });
}

bool TspSkinControl::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    // The base takes a record of whatever kind; a descendant narrows this to the class it can draw
    // from.
    return Record != nullptr;
}

void TspSkinControl::BeforeChangeSkinData()
{
    FIndex = -1;
}

void TspSkinControl::ChangeSkinData()
{
    GetSkinData();
    // A control being destroyed still updates its index but must not ask for a repaint.
    if (!ComponentState().Contains(csDestroying))
        Invalidate();
}

void TspSkinControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    FSkinLink.Notification(AComponent, Operation);
}

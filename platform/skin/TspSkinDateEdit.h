#pragma once
// A skinned date edit (record kind "edit", record "edit" unless SkinDataName says otherwise): the
// class-library date edit with its drop-down calendar; the box and text from the record, the
// drop-down button from the record's button pictures (normal, pressed while the calendar is
// down, disabled).

#include "skin/TspDataSkinEditControl.h"
#include "skin/TspSkinEditControl.h"
#include "vcl/TDateEdit.h"

class TspSkinDateEdit : public TspSkinEditControl<TDateEdit, TspDataSkinEditControl>
{
public:
    explicit TspSkinDateEdit(TComponent* AOwner);

protected:
    void Paint() override;
};

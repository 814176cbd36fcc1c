#pragma once
// A skinned combo box (record kind "combobox", record "combobox" unless SkinDataName says
// otherwise): the class-library combo box (Items, ItemIndex, Text, the styles, drop-down list,
// keys, OnChange, OnClick, OnDrawItem...) drawn from the record: the box from its normal or,
// while focused, active picture, the button from its pictures (normal, pressed while dropped
// down, disabled), the text in the record's client rectangle with its font and colours.

#include "skin/TspDataSkinComboBox.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TComboBox.h"

class TspSkinComboBox : public TspSkinnedControl<TComboBox, TspDataSkinComboBox>
{
public:
    explicit TspSkinComboBox(TComponent* AOwner);

protected:
    void Paint() override;
    void ApplySkinFont(const TspDataSkinComboBox& Record) override;
};

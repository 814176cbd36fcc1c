#pragma once
// A skinned combo box (record kind "combobox", record "combobox" unless SkinDataName says
// otherwise): the class-library combo box (Items, ItemIndex, Text, the styles, drop-down list,
// keys, OnChange, OnClick, OnDrawItem...) drawn from the record: the box from its normal or,
// while focused, active picture, the button from its pictures (normal, active while the mouse is
// over it, pressed while dropped down, disabled), the text in the record's client rectangle with
// its font and colours. The chosen item of a focused box that shows items only (csDropDownList,
// owner-draw) stands on a focus bar: the record's "focusitemrect" picture with its focus font
// colour, else the skin's selection colours. With UseSkinSize the box is as high as the record's
// "skinrect".

#include "skin/TspDataSkinComboBox.h"
#include "skin/TspSkinnedControl.h"
#include "vcl/TComboBox.h"

class TCanvas;
class TspSkinPicture;

class TspSkinComboBox : public TspSkinnedControl<TComboBox, TspDataSkinComboBox>
{
public:
    explicit TspSkinComboBox(TComponent* AOwner);

    void CalcSize(int& W, int& H) override;

protected:
    void Paint() override;
    // 1 over the drop-down button, 0 elsewhere.
    int HotAt(int X, int Y) override;

private:
    // The focus bar over Field; leaves the canvas's font colour for the text on it.
    void PaintFocusBar(TCanvas* C, const TspDataSkinComboBox& Record, const TspSkinPicture* Picture,
                       const TRect& Field);
};

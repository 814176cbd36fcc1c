#pragma once
// The drop-down list of a combo box: a top-level list window shown under the combo while it is
// dropped down. The combo keeps the mouse and the keyboard; it moves the highlight here and
// takes the choice from here.

#include "vcl/TCustomListBox.h"

class TCustomComboBox;

class TComboBoxDropDown : public TCustomListBox
{
public:
    explicit TComboBoxDropDown(TCustomComboBox* Combo);

    // Shows the list at a screen rectangle.
    void ShowAt(const TRect& ScreenRect);
    void CloseUp();

protected:
    void CreateParams(TCreateParams& Params) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
    TCustomComboBox* FCombo;
};

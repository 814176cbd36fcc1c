#pragma once
// A skinned check box or radio button: the "checkradio" record (SkinDataName "checkbox", or
// "radiobox" for a radio button) gives the box in its checked and unchecked pictures, normal,
// with the mouse over it and disabled, and the caption's font. A click toggles a check box and
// checks a radio button, which unchecks the radio buttons of its parent with the same
// GroupIndex. OnClick follows every change made by the user.

#include "skin/TspSkinCustomControl.h"

class TspSkinCheckRadioBox : public TspSkinCustomControl
{
public:
    explicit TspSkinCheckRadioBox(TComponent* AOwner);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // A radio button; switching it on names the radio record when the check box one was used.
    bool Radio() const { return FRadio; }
    void SetRadio(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }

    TNotifyEvent OnChange;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Click() override;
    void KeyPress(char& Key) override;

private:
    void DrawCaption(TCanvas* Canvas, int Left);
    void UncheckGroup();

    bool FChecked = false;
    bool FRadio = false;
    int FGroupIndex = 0;
};

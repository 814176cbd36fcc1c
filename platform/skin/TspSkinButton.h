#pragma once

// A skinned push button: the record ("button" kind, SkinDataName "button" by default) gives its
// normal, active (mouse over), pressed and disabled pictures and caption colours. SkinDataName may
// be switched at run time (a pause button showing "btnpause" or "btnpaused"). A glyph comes from
// an image list (ImageIndex, -1: none), placed Margin pixels from the left (-1: centred with the
// caption) and Spacing pixels before the caption. With a GroupIndex above 0 the button stays Down
// and the buttons of its parent with the same index form a group with one down at a time.
// With the focus it takes the keys a push button takes: Space shows it pressed and clicks when let
// go, Enter clicks.

#include "skin/TspSkinCustomControl.h"
#include "vcl/ButtonGroup.h"

#include <memory>

class TCustomImageList;
class TChangeLink;

class TspSkinButton : public TspSkinCustomControl
{
public:
    explicit TspSkinButton(TComponent* AOwner);
    ~TspSkinButton() override;

    TCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);

    int GroupIndex() const { return FGroup.GroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FGroup.Down; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FGroup.AllowAllUp; }
    void SetAllowAllUp(bool Value);
    // Group index, down state and AllowAllUp, shared with the group functions.
    vcl::TButtonGroupState& GroupState() { return FGroup; }

    // The left button is held on the button.
    bool Pressed() const { return FPressed; }

    void Click() override;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void DrawGlyphAndCaption(TCanvas* Canvas, const TRect& R, bool Shifted);
    void ImageListChange(TObject* Sender);
    void SetKeyPressed(bool Value);

    TCustomImageList* FImageList = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    int FImageIndex = -1;
    int FSpacing = 4;
    int FMargin = -1;
    vcl::TButtonGroupState FGroup;
    bool FPressed = false;
    // Space came down while the button had the focus and is not yet let go.
    bool FKeyPressed = false;
};

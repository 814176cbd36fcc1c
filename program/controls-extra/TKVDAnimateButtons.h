#pragma once
// A column of picture buttons from three image lists, one picture per button in each: normal
// (SmallImage), highlighted (SelectImage) and pressed (DownImage). The mouse arriving on a button
// fades it from its normal to its highlighted picture, leaving fades it back (a fade reversed
// half-way goes on from where it was); a click makes it the one selected button, shown pressed,
// and fires OnClick with its index. Buttons may carry a caption under their centre and a hint
// shown after the mouse rests on them for a second. The fade is a cross-fade through a colour
// matrix scaling the pictures' alpha (abTransparent) or a zoom from the normal to the highlighted
// size (abStretch). The control paints itself; of the skin it takes only colours.
//
// Buttons, lists, layout and mouse here; drawing in TKVDAnimateButtonsPaint.cpp.

#include "controls-extra/TKVDAnimateButton.h"
#include "skin/TspSkinCustomControl.h"
#include "vcl/Closure.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TChangeLink;
class TCustomImageList;
class TTimer;

namespace Gdiplus
{
class Graphics;
}

enum TKVDTypeAnimation : std::uint8_t
{
    abTransparent = 0, // cross-fade
    abStretch = 1,     // zoom
};

class TKVDAnimateButtons;
using TKVDAnimateButtonClickEvent = TClosure<void(TKVDAnimateButtons* Sender, int ButtonIndex)>;

class TKVDAnimateButtons : public TspSkinCustomControl
{
public:
    explicit TKVDAnimateButtons(TComponent* AOwner);
    ~TKVDAnimateButtons() override;

    // The three lists; the button count is the smallest of their picture counts, 0 unless all
    // three are set. A freed list is forgotten and the buttons are rebuilt.
    TCustomImageList* SmallImage() const { return FSmallImage; }
    void SetSmallImage(TCustomImageList* Value);
    TCustomImageList* DownImage() const { return FDownImage; }
    void SetDownImage(TCustomImageList* Value);
    TCustomImageList* SelectImage() const { return FSelectImage; }
    void SetSelectImage(TCustomImageList* Value);
    int ButtonsCount() const { return static_cast<int>(FButtons.size()); }
    TKVDTypeAnimation AnimationType() const { return FAnimationType; }
    void SetAnimationType(TKVDTypeAnimation Value);
    // Milliseconds of one fade.
    int AnimationTime() const { return FAnimationTime; }
    void SetAnimationTime(int Value) { FAnimationTime = Value; }
    // Steps of one fade; below 1 counts as 1.
    int AnimationStep() const { return FAnimationStep; }
    void SetAnimationStep(int Value);
    // Vertical gap between the buttons.
    int BtnInterval() const { return FBtnInterval; }
    void SetBtnInterval(int Value);
    // Vertical offset of the captions from the buttons' centre lines.
    int TextOffset() const { return FTextOffset; }
    void SetTextOffset(int Value);

    // The button at Index, or null; the index of a button, or -1.
    TKVDAnimateButton* GetButton(int Index) const;
    int IndexOfButton(const TKVDAnimateButton* Button) const;
    int HotIndex() const { return FHotIndex; }
    int SelectedIndex() const { return FSelectedIndex; }
    // The button at a client point (its rectangle or its caption band), or -1.
    int ButtonAt(int X, int Y);
    // One layout pass, and one step of every fade (the animation timer's work).
    void UpdateButtons();
    // The animation timer (null before the mouse first moves over the control).
    TTimer* AnimationTimer() const { return FAnimationTimer.get(); }

    TKVDAnimateButtonClickEvent OnClick;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void CMMouseLeave(TMessage& Message) override;

private:
    void SetImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value);
    void ButtonChanged(TKVDAnimateButton* Button, int Kind);
    void UpdateButtonCount();
    void SetButtonCount(int Count);
    // A PNG picture of a PNG list as a graphics bitmap, replacing the one held in Target.
    void LoadPngButtonImage(TCustomImageList* List, int Index, std::unique_ptr<Gdiplus::Bitmap>& Target);
    void ImageListChanged(TObject* Sender);
    void ShowButtonHint(TObject* Sender);
    // The height of "Qhlgyj" in the control's font.
    int CaptionHeight();

    // Drawing (TKVDAnimateButtonsPaint.cpp).
    void DrawButtons(TBitmap* B);
    void DrawButtonFade(Gdiplus::Graphics& G, int Index, TKVDAnimateButton& Button, int W);
    void DrawCaption(Gdiplus::Graphics& G, TKVDAnimateButton& Button, double Centre, int W, int TextHeight);

    TCustomImageList* FSmallImage = nullptr;
    TCustomImageList* FDownImage = nullptr;
    TCustomImageList* FSelectImage = nullptr;
    bool FSmallIsPng = false;
    bool FSelectIsPng = false;
    std::unique_ptr<TChangeLink> FSmallLink;
    std::unique_ptr<TChangeLink> FDownLink;
    std::unique_ptr<TChangeLink> FSelectLink;
    TKVDTypeAnimation FAnimationType = abTransparent;
    int FAnimationTime = 500;
    int FAnimationStep = 20;
    int FBtnInterval = 20;
    int FTextOffset = 0;
    std::vector<std::unique_ptr<TKVDAnimateButton>> FButtons;
    int FHotIndex = -1;
    int FSelectedIndex = -1;
    double FFadeStep = 0.05;
    bool FImagesChanged = true;
    String FSavedHint;
    std::unique_ptr<TTimer> FAnimationTimer;
    std::unique_ptr<TTimer> FHintTimer;
    ULONG_PTR FGdiplusToken = 0;
};

namespace Kvdanimatebuttons
{
// Puts the buttons on the palette page "KVDComponents".
void Register();
} // namespace Kvdanimatebuttons

#pragma once
// One button of TKVDAnimateButtons: its fade level and state, where it stands, its caption and
// hint, and the PNG pictures taken from the control's PNG image lists. The control creates, owns
// and frees its buttons; a program reaches them through GetButton and may write Caption, Hint and
// Enabled (the control shows them at its next paint).
//
// States: 0 fading in, 1 fading out, 2 normal, 3 fully highlighted, 4 selected.

#include "vcl/System.h"
#include "vcl/Types.h"

#include <functional>
#include <memory>

namespace Gdiplus
{
class Bitmap;
}

class TKVDAnimateButton
{
public:
    // Kind 0: the hot flag changed; kind 1: the selected flag changed.
    using TChangeEvent = std::function<void(TKVDAnimateButton* Button, int Kind)>;

    explicit TKVDAnimateButton(TChangeEvent OnChange);
    ~TKVDAnimateButton();
    TKVDAnimateButton(const TKVDAnimateButton&) = delete;
    TKVDAnimateButton& operator=(const TKVDAnimateButton&) = delete;

    bool Hot() const { return FHot; }
    // Changes only an enabled button, then tells the owner (kind 0).
    void SetHot(bool Value);
    bool Selected() const { return FSelected; }
    // State 4 (true) or 2 (false), level 0, then tells the owner (kind 1).
    void SetSelected(bool Value);
    // Moves a fade on by Increment: in state 0 up to 1 (then state 3), in state 1 down to 0 (then
    // state 2); other states stay.
    void Step(double Increment);
    bool IsAnimating() const { return State == 0 || State == 1; }

    double Level = 0;    // fade level, 0 normal .. 1 highlighted
    bool Enabled = true; // a disabled button is drawn grey and never becomes hot or selected
    double Width = 0;    // current drawing size
    double Height = 0;
    int State = 2;
    TRect Rect{0, 0, 0, 0}; // current place in the control
    String Caption;
    String Hint;
    // PNG pictures of the control's PNG lists (null when the list is not one).
    std::unique_ptr<Gdiplus::Bitmap> SmallPicture;
    std::unique_ptr<Gdiplus::Bitmap> SelectPicture;

private:
    bool FHot = false;
    bool FSelected = false;
    TChangeEvent FOnChange;
};

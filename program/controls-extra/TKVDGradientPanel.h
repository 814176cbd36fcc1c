#pragma once
// A window-less panel filled with a two-colour linear gradient, horizontal (left to right) or
// vertical (bottom to top), optionally fading to transparent so that what lies under it shows
// through at the end. With SkinData set the skin's highlight and window colours replace the two
// colours at paint time (and stay in the properties); a skin that is freed is forgotten.

#include "skin/TspSkinDataLink.h"
#include "vcl/TGraphicControl.h"
#include "win/WinTypes.h"

class TspSkinData;

class TKVDGradientPanel : public TGraphicControl
{
public:
    explicit TKVDGradientPanel(TComponent* AOwner);
    ~TKVDGradientPanel() override;

    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    bool Vertical() const { return FVertical; }
    void SetVerticalGradient(bool Value);
    void SetVertical(bool Value) { SetVerticalGradient(Value); }
    // The end colour fully transparent.
    bool Transporent() const { return FTransporent; }
    void SetTransporent(bool Value);
    TspSkinData* SkinData() const { return FSkinLink.SkinData(); }
    void SetSkinData(TspSkinData* Value);

    // The gradient line: the start colour at its first point.
    TPoint LineStart() const { return FLineStart; }
    TPoint LineEnd() const { return FLineEnd; }

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void SetGradientLine();

    TColor FStartColor = clWindow;
    TColor FEndColor = clRed;
    bool FVertical = false;
    bool FTransporent = false;
    TPoint FLineStart;
    TPoint FLineEnd;
    TspSkinDataLink FSkinLink;
    ULONG_PTR FGdiplusToken = 0;
};

namespace Kvdgradientpanel
{
// Puts the panel on the palette page "KVDComponents".
void Register();
} // namespace Kvdgradientpanel

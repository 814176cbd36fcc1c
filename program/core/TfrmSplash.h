#pragma once
// The splash window: a borderless 500 x 250 picture centred on the screen, shown while the main
// window is being built. ShowSplash shows it once; HideSplash closes and frees it, with the wait
// flag not before it has been on the screen for 3 seconds. A click on the picture opens the
// product's home page through the data module.

#include "vcl/TForm.h"

#include "gdi/RasterImage.h"

class TImage;

class TfrmSplash : public TForm
{
public:
    explicit TfrmSplash(TComponent* AOwner);

    TImage* Image1() const { return FImage1; }
    // The tick count at which the window was shown.
    DWORD StartTick() const { return FStartTick; }
    void SetStartTick(DWORD Value) { FStartTick = Value; }

    // The splash picture, painted for the given size.
    static gdi::RasterImage PaintPicture(int Width, int Height);

private:
    void Image1Click(TObject* Sender);

    TImage* FImage1;
    DWORD FStartTick = 0;
};

// The one splash window while it is shown, null otherwise.
TfrmSplash* Splash();
void ShowSplash();
void HideSplash(bool Wait);

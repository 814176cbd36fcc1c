/*
 * Puts one picture window on the screen during start-up and takes it down again. A file-wide
 * pointer tracks that window: ShowSplash fills it and HideSplash clears it. The tick stored just
 * before showing is the point from which HideSplash measures its optional wait, pumping messages
 * meanwhile.
 */
#include "core/TfrmSplash.h"

#include "core/AppConstants.h"
#include "core/DataModule.h"
#include "gdi/SurfaceImage.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TImage.h"
#include "vcl/TPicture.h"
#include "win/Clock.h"

namespace
{
TfrmSplash* FrmSplash = nullptr;
constexpr int SplashWidth = 500;
constexpr int SplashHeight = 250;
// How long the splash stays at least when HideSplash is asked to wait: more than this many ms.
constexpr DWORD SplashMinimumTime = 2999;
} // namespace

TfrmSplash::TfrmSplash(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmSplash");
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientWidth(SplashWidth);
    SetClientHeight(SplashHeight);
    FImage1 = new TImage(this);
    FImage1->SetName("Image1");
    FImage1->SetParent(this);
    FImage1->SetAlign(alClient);
    TBitmap Picture;
    Picture.SetHandle(gdi::BitmapFromImage(PaintPicture(SplashWidth, SplashHeight)));
    FImage1->Picture()->Assign(&Picture);
    FImage1->OnClick = Bind(this, &TfrmSplash::Image1Click);
}

void TfrmSplash::Image1Click(TObject*)
{
    if (AppDataModule)
        AppDataModule->OpenURL(AppConstants::HomePage);
}

TfrmSplash* Splash()
{
    return FrmSplash;
}

void ShowSplash()
{
    if (FrmSplash)
        return;
    FrmSplash = new TfrmSplash(nullptr);
    FrmSplash->SetStartTick(GetTickCount());
    FrmSplash->Show();
    // Painted now, so that it is on the screen before the start-up goes on.
    FrmSplash->Update();
}

void HideSplash(bool Wait)
{
    if (!FrmSplash)
        return;
    if (Wait)
    {
        // Unsigned subtraction stays right when the tick count wraps: start 0xFFFFFF00 and now
        // 0x100 give 512 ms.
        while (GetTickCount() - FrmSplash->StartTick() <= SplashMinimumTime)
        {
            Sleep(1);
            Application->ProcessMessages();
            // A handled message may lead to a nested HideSplash that deletes the window, so the
            // pointer is tested before StartTick is read again.
            if (!FrmSplash)
                return;
        }
    }
    TfrmSplash* Window = FrmSplash;
    // Cleared before closing, so code run by Close that calls HideSplash finds no window and
    // cannot delete it a second time.
    FrmSplash = nullptr;
    Window->Close();
    delete Window;
}

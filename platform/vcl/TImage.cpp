/*
 * Shows a picture in a control, optionally stretched, kept in proportion, centred or with the
 * control sized to it. Changes to the picture arrive in PictureChanged, which applies transparency
 * and size and then invalidates; Paint draws into the rectangle DestRect works out.
 */
#include "vcl/TImage.h"

#include "vcl/TCanvas.h"
#include "vcl/TGraphic.h"
#include "vcl/TPicture.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    FPicture->OnChange = Bind(this, &TImage::PictureChanged);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::SetPicture(TPicture* Value)
{
    // Copies the content into the existing FPicture, so its OnChange binding stays in place.
    FPicture->Assign(Value);
}

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value)
{
    FProportional = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value)
{
    // Set before the graphic is told: if its change notice reaches PictureChanged while
    // FTransparent is still true, transparency would be switched on again.
    FTransparent = Value;
    if (TGraphic* G = FPicture->Graphic())
        G->SetTransparent(Value);
    Invalidate();
}

void TImage::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // Applies the new setting to the current picture at once.
    PictureChanged(nullptr);
}

void TImage::PictureChanged(TObject*)
{
    TGraphic* G = FPicture->Graphic();
    // Testing Transparent() first stops a loop, as SetTransparent can itself cause another change
    // notice.
    if (G && FTransparent && !G->Transparent())
        G->SetTransparent(true);
    if (G && FAutoSize && !G->Empty())
        SetBounds(Left(), Top(), G->Width(), G->Height());
    Invalidate();
}

TRect TImage::DestRect() const
{
    const int PW = FPicture->Width();
    const int PH = FPicture->Height();
    const int CW = Width();
    const int CH = Height();
    int W = PW, H = PH;
    // FProportional alone only shrinks a picture that is too large; together with FStretch it also
    // enlarges a small one.
    if (PW > 0 && PH > 0 && (FStretch || (FProportional && (PW > CW || PH > CH))))
    {
        if (FProportional)
        {
            // The larger of the two ratios decides so that the whole picture fits.
            if (static_cast<long long>(CW) * PH <= static_cast<long long>(CH) * PW)
            {
                // A 200 by 100 picture in a 105 by 105 control is limited by width, as 105 * 100
                // <= 105 * 200: W is 105 and H is 100 * 105 / 200 = 52.
                W = CW;
                H = static_cast<int>(static_cast<long long>(PH) * CW / PW);
            }
            else
            {
                H = CH;
                W = static_cast<int>(static_cast<long long>(PW) * CH / PH);
            }
        }
        else
        {
            W = CW;
            H = CH;
        }
    }
    int X = 0, Y = 0;
    if (FCenter)
    {
        // Negative when the picture is larger than the control, so its middle part shows: (105 -
        // 200) / 2 = -47.
        X = (CW - W) / 2;
        Y = (CH - H) / 2;
    }
    return TRect(X, Y, X + W, Y + H);
}

void TImage::Paint()
{
    TGraphic* G = FPicture->Graphic();
    if (!G || G->Empty())
        return;
    Canvas()->StretchDraw(DestRect(), G);
}

/*
 * Shows a still picture of a covered control with captions over it. SetTarget has to come first,
 * as it makes the bitmap that UpdateScreenshot fills in layers: the covered window, the list
 * header, the background, the picture. Paint copies that bitmap and draws the captions on top. A
 * new background or picture therefore appears only after the next UpdateScreenshot, while a new
 * caption needs just a repaint. LayoutCaption reads the picture, the alignments and the wrap
 * margin, so these should be set before the caption.
 */
#include "utils/TSkinListViewScreenshot.h"

#include "utils/TextPlacement.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomListView.h"
#include "vcl/TFont.h"
#include "vcl/TPngImage.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>

namespace
{
// WM_PRINT: frame, client area, background, children and owned windows.
constexpr LPARAM PrintEverything = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;

// tfNoPrefix keeps an "&" in the text as a plain character. Left alignment needs no flag of its
// own.
TTextFormat CaptionFormat(TAlignment Alignment, bool Wrapped = false)
{
    TTextFormat Format{tfEndEllipsis, tfNoPrefix};
    if (Wrapped)
        Format = Format + TTextFormat{tfWordBreak};
    if (Alignment == taCenter)
        Format = Format + TTextFormat{tfCenter};
    else if (Alignment == taRightJustify)
        Format = Format + TTextFormat{tfRight};
    return Format;
}
} // namespace

TSkinListViewScreenshot::TSkinListViewScreenshot(TComponent* AOwner) : TCustomControl(AOwner) {}

TSkinListViewScreenshot::~TSkinListViewScreenshot() = default;

void TSkinListViewScreenshot::SetTarget(TCustomListView* ListView, TWinControl* Covered)
{
    // Everything from the previous target is dropped first, so that a null argument leaves its
    // part empty and UpdateScreenshot skips it.
    FHeaderWindow = nullptr;
    FCoveredWindow = nullptr;
    FCoveredControl = nullptr;
    FHeaderRect = TRect();
    FCaptureBitmap.reset();
    FHeaderBitmap.reset();
    if (ListView)
    {
        FHeaderWindow = reinterpret_cast<HWND>(SendMessage(ListView->Handle(), LVM_GETHEADER, 0, 0));
        if (FHeaderWindow)
        {
            // The rectangle is in screen coordinates; the bitmap takes only its width and height.
            GetWindowRect(FHeaderWindow, &FHeaderRect);
            FHeaderBitmap = std::make_unique<TBitmap>();
            FHeaderBitmap->SetSize(FHeaderRect.Width(), FHeaderRect.Height());
        }
    }
    if (Covered)
    {
        FCoveredControl = Covered;
        FCoveredWindow = Covered->Handle();
        FCaptureBitmap = std::make_unique<TBitmap>();
        // The size is read once, here. If the covered control is resized later, SetTarget has to
        // be called again for the capture to match it.
        FCaptureBitmap->SetSize(Covered->Width(), Covered->Height());
        // Left and Top count from the parent of the covered control, so the two coincide only when
        // this control has the same parent.
        SetBounds(Covered->Left(), Covered->Top(), Covered->Width(), Covered->Height());
    }
}

void TSkinListViewScreenshot::SetBackground(TPngImage* Background)
{
    FBackground.reset();
    if (Background)
    {
        FBackground = std::make_unique<TPngImage>();
        FBackground->Assign(Background);
    }
}

void TSkinListViewScreenshot::SetPicture(TGraphic* Picture, int Offset)
{
    FPicture.reset();
    // Reset together with the picture, so that LayoutCaption does not shift a caption when there
    // is no picture.
    FPictureOffset = 0;
    if (Picture)
    {
        FPicture = std::make_unique<TPngImage>();
        FPicture->Assign(Picture);
        FPictureOffset = Offset;
    }
}

// The caller must make sure that FPicture is set, since it is used here unchecked. A picture 101
// wide in a capture 300 wide starts at (300 - 101) / 2 = 99.
TRect TSkinListViewScreenshot::PictureRect() const
{
    // Centred in the captured picture, the halves rounded toward zero.
    const int W = FCaptureBitmap ? FCaptureBitmap->Width() : 0;
    const int H = FCaptureBitmap ? FCaptureBitmap->Height() : 0;
    const int X = (W - FPicture->Width()) / 2;
    const int Y = (H - FPicture->Height()) / 2;
    return TRect(X, Y, X + FPicture->Width(), Y + FPicture->Height());
}

void TSkinListViewScreenshot::UpdateScreenshot()
{
    if (!FCaptureBitmap)
        return;
    TCanvas* Capture = FCaptureBitmap->Canvas();
    // WM_PRINT makes the window draw itself into the given device context, so nothing is copied
    // from the screen. The order of the steps from here on matters, as each one draws over the
    // last.
    if (FCoveredWindow)
        SendMessage(FCoveredWindow, WM_PRINT, reinterpret_cast<WPARAM>(Capture->Handle()), PrintEverything);
    if (FHeaderWindow && FHeaderBitmap)
    {
        // The header draws into its own bitmap first, which is then laid over the print of the
        // covered window.
        SendMessage(FHeaderWindow, WM_PAINT, reinterpret_cast<WPARAM>(FHeaderBitmap->Canvas()->Handle()), 0);
        Capture->Draw(1, 1, FHeaderBitmap.get());
    }
    if (FBackground)
        Capture->StretchDraw(TRect(0, 0, FCaptureBitmap->Width(), FCaptureBitmap->Height()), FBackground.get());
    if (FPicture)
    {
        const TRect R = PictureRect();
        Capture->Draw(R.left, R.top, FPicture.get());
    }
    Invalidate();
}

// This is the canvas font, the same one LayoutCaption measures with and Paint draws with. Changing
// it does not move the caption until the next layout.
TFont* TSkinListViewScreenshot::GetFont() const
{
    return Canvas()->Font();
}

void TSkinListViewScreenshot::SetCaption(const String& Value)
{
    // An unchanged text returns before any layout or repaint.
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (!FFixedCaptionRect)
        LayoutCaption();
    Canvas()->Brush()->SetStyle(FCaption.empty() ? bsSolid : bsClear);
    Invalidate();
}

void TSkinListViewScreenshot::LayoutCaption()
{
    TSize Size = GetMultiLineTextSize(Canvas(), FCaption);
    // Over the picture when there is one, else over the whole control (its own coordinates).
    const TRect Area = FPicture && FCaptureBitmap ? PictureRect() : TRect(0, 0, Width(), Height());
    FWrapped = false;
    // Wraps only a caption that does not fit: with an area 200 wide and a margin of 10 the room is
    // 180, so a text of 250 is broken and one of 170 is not. A margin that leaves no room turns
    // wrapping off as well.
    if (const int Room = Area.Width() - 2 * FWrapMargin; FWrapMargin >= 0 && Room > 0 && Size.cx > Room)
    {
        // The lines the text takes when broken at blanks within the room; a pixel or two more
        // than measured, so that drawing breaks it the same way.
        TRect Lines(0, 0, Room, 0);
        // With tfCalcRect nothing is drawn; the call writes the size the broken lines need into
        // Lines.
        Canvas()->TextRect(Lines, FCaption, TTextFormat{tfCalcRect, tfWordBreak, tfNoPrefix});
        Size = TSize(std::min(Room, Lines.Width() + 2), Lines.Height());
        FWrapped = true;
    }
    FCaptionRect = AlignRect(Area, TRect(0, 0, Size.cx, Size.cy), FCaptionAlignment, FCaptionLayout);
    if (FCaptionAlignment == taLeftJustify && FPictureOffset != 0)
    {
        // Both edges move by the same amount, so the caption keeps its width.
        FCaptionRect.left += FPictureOffset;
        FCaptionRect.right += FPictureOffset;
    }
}

void TSkinListViewScreenshot::SetCaptionRect(const TRect& Rect)
{
    if (Rect.Width() <= 0 || Rect.Height() <= 0)
    {
        FFixedCaptionRect = false;
        LayoutCaption();
    }
    else
    {
        // From now on SetCaption keeps this rectangle instead of calling LayoutCaption.
        FFixedCaptionRect = true;
        FCaptionRect = Rect;
    }
    Invalidate();
}

void TSkinListViewScreenshot::SetSubCaption(const String& Text, const TRect& Rect, TAlignment Alignment)
{
    FSubCaption = Text;
    FSubCaptionRect = Rect;
    FSubCaptionAlignment = Alignment;
    // Cuts the current caption rectangle, so the caption has to be placed before this call; a
    // later LayoutCaption computes the rectangle anew and drops the cut.
    FCaptionRect.right = FSubCaptionRect.left;
    Invalidate();
}

void TSkinListViewScreenshot::SetSubCaptionText(const String& Text)
{
    FSubCaption = Text;
    // A caption from 10 to 200 beside a sub-caption from 200 to 260 then reaches from 10 to 260.
    if (FSubCaption.empty())
        FCaptionRect.right = FSubCaptionRect.right;
    Invalidate();
}

void TSkinListViewScreenshot::Paint()
{
    TCanvas* C = Canvas();
    if (FCaptureBitmap)
        C->Draw(0, 0, FCaptureBitmap.get());
    // Without a caption the sub-caption is not drawn either.
    if (FCaption.empty())
        return;
    C->Brush()->SetStyle(bsClear);
    // TextRect can write to the rectangle it is given, as the measuring in LayoutCaption relies
    // on, so it gets a copy and the stored place stays unchanged.
    TRect R = FCaptionRect;
    C->TextRect(R, FCaption, CaptionFormat(FCaptionAlignment, FWrapped));
    if (!FSubCaption.empty())
    {
        R = FSubCaptionRect;
        C->TextRect(R, FSubCaption, CaptionFormat(FSubCaptionAlignment));
    }
}

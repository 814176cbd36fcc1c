/*
 * Draws graphic items over a cached background and scales their layout from a reference size to
 * the client area. Resize stores the client size, the work rectangle is derived from it, and then
 * scale factors and offsets go into each item; every step reads the result of the one before.
 * Background changes only mark the cache, which is composed at the next Paint. Items report back
 * through one link to ChangeItem, which repaints, lays out a new item, keeps track of image lists
 * or forgets a deleted item.
 */
#include "controls/TQELCustomGraphicPanel.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TPicture.h"
#include "win/Painting.h"

#include <algorithm>
#include <cmath>

TQELCustomGraphicPanel::TQELCustomGraphicPanel(TComponent* AOwner)
    : TBitmapGraphicControl(AOwner), FBackgroundImage(std::make_unique<TPicture>()),
      FGraphicControls(std::make_unique<TQELGraphicControls>(this)),
      FBackgroundChangeLink(std::make_unique<TChangeLink>()), FLink(std::make_unique<TQELLink>())
{
    SetColor(clWhite);
    SetShowHint(true);
    FBackgroundImage->OnChange = Bind(this, &TQELCustomGraphicPanel::BackgroundChanged);
    FBackgroundChangeLink->OnChange = Bind(this, &TQELCustomGraphicPanel::BackgroundChanged);
    FLink->OnNotify = Bind(this, &TQELCustomGraphicPanel::ChangeItem);
    // The link gets its handler before it is registered, so no notification can arrive at a link
    // without one.
    FGraphicControls->FreeItemsNotification(FLink.get());
}

TQELCustomGraphicPanel::~TQELCustomGraphicPanel()
{
    *FAlive = false;
    // Taken off first, so that items destroyed with the collection below no longer reach
    // ChangeItem.
    FGraphicControls->RemoveFreeItemsNotification(FLink.get());
    // The loop runs over a copy, because UnwatchImageList erases from the vector itself.
    for (const TWatched& W : std::vector<TWatched>(FWatchedImageLists))
        UnwatchImageList(W.List);
    FBackgroundCache.reset();
    FBackgroundChangeLink.reset();
    FBackgroundImage.reset();
    FActiveControl = FPressedControl = FClickedControl = nullptr;
    FGraphicControls.reset();
}

void TQELCustomGraphicPanel::LayOutAgain()
{
    // The work rectangle has to come first, since SetProportionSize takes both offsets and the
    // keep-aspect factors from it.
    SetWorkRect();
    SetProportionSize();
    Invalidate();
}

void TQELCustomGraphicPanel::SetStartWidth(int Value)
{
    if (Value == FStartWidth)
        return;
    FStartWidth = Value;
    LayOutAgain();
}

void TQELCustomGraphicPanel::SetStartHeight(int Value)
{
    if (Value == FStartHeight)
        return;
    FStartHeight = Value;
    LayOutAgain();
}

void TQELCustomGraphicPanel::SetShowStyle(TShowStyle Value)
{
    if (Value == FShowStyle)
        return;
    FShowStyle = Value;
    LayOutAgain();
}

void TQELCustomGraphicPanel::SetSmoothing(SmoothingQualityMode Value)
{
    if (Value == FSmoothing)
        return;
    FSmoothing = Value;
    Invalidate();
}

Gdiplus::SmoothingMode TQELCustomGraphicPanel::GdiSmoothing() const
{
    switch (FSmoothing)
    {
    case sqmHighSpeed:
        return Gdiplus::SmoothingModeHighSpeed;
    case sqmHighQuality:
        return Gdiplus::SmoothingModeHighQuality;
    default:
        return Gdiplus::SmoothingModeNone;
    }
}

// Largest centred rectangle with the reference aspect. Both reference sizes must be above 0, as
// they are divisors here. With a reference of 400 x 300 the aspect is 0.75: a client area of 800 x
// 800 gives a height of 600 and the rectangle (0, 100, 800, 600), while 800 x 300 is too low for
// 600, so the width becomes 400 and the rectangle (200, 0, 400, 300).
Gdiplus::RectF TQELCustomGraphicPanel::GetMaxProportionRect() const
{
    const double A = static_cast<double>(FStartHeight) / FStartWidth;
    const double H = FCachedWidth * A;
    if (FCachedHeight >= H)
        return Gdiplus::RectF(0, static_cast<float>((FCachedHeight - H) / 2), static_cast<float>(FCachedWidth),
                              static_cast<float>(H));
    const double W = FCachedHeight / A;
    return Gdiplus::RectF(static_cast<float>((FCachedWidth - W) / 2), 0, static_cast<float>(W),
                          static_cast<float>(FCachedHeight));
}

void TQELCustomGraphicPanel::SetWorkRect()
{
    FWorkRect = Gdiplus::RectF(0, 0, static_cast<float>(FCachedWidth), static_cast<float>(FCachedHeight));
    // Without a reference size there is no aspect to keep.
    if (FShowStyle == ssKeepAspect && FStartWidth > 0 && FStartHeight > 0)
        FWorkRect = GetMaxProportionRect();
}

// In ssProportional the axes scale independently: reference 400 x 300 in a client area of 800 x
// 300 gives X = 2 and Y = 1. In ssKeepAspect both come from the work rectangle and are equal when
// both reference sizes are set. ssNormal leaves both at 1.
void TQELCustomGraphicPanel::GetProportionSize(double& X, double& Y) const
{
    X = Y = 1.0;
    // A reference size that is not set keeps its factor at 1.
    if (FShowStyle == ssProportional)
    {
        if (FStartWidth > 0)
            X = static_cast<double>(FCachedWidth) / FStartWidth;
        if (FStartHeight > 0)
            Y = static_cast<double>(FCachedHeight) / FStartHeight;
    }
    else if (FShowStyle == ssKeepAspect)
    {
        if (FStartWidth > 0)
            X = FWorkRect.Width / FStartWidth;
        if (FStartHeight > 0)
            Y = FWorkRect.Height / FStartHeight;
    }
}

void TQELCustomGraphicPanel::SetProportionSize()
{
    double X = 1, Y = 1;
    GetProportionSize(X, Y);
    // The whole collection is bracketed as one update, since each item gets four separate changes.
    FGraphicControls->BeginUpdate();
    for (int I = 0; I < FGraphicControls->Count(); ++I)
        SetProportionSize(FGraphicControls->GetGraphicControl(I), FWorkRect, X, Y);
    FGraphicControls->EndUpdate();
}

void TQELCustomGraphicPanel::SetProportionSize(TQELGraphicControl* Item, const Gdiplus::RectF& Work, double X, double Y)
{
    // Index 0 is the horizontal axis and 1 the vertical one, for scale and offset alike.
    Item->SetAspect(0, X);
    Item->SetAspect(1, Y);
    Item->SetOffset(0, Work.X);
    Item->SetOffset(1, Work.Y);
}

void TQELCustomGraphicPanel::Resize()
{
    TBitmapGraphicControl::Resize();
    // The cached size is what the three calls below work with, so it must be stored before them.
    FCachedWidth = ClientWidth();
    FCachedHeight = ClientHeight();
    RebuildBackground();
    SetWorkRect();
    SetProportionSize();
}

void TQELCustomGraphicPanel::Loaded()
{
    TBitmapGraphicControl::Loaded();
    if (ComponentState().Contains(csDesigning))
        return;
    // A reference size still unset takes the client size at load time, so the layout starts at
    // scale 1 and follows later resizing. The fields are written directly, which avoids a layout
    // pass per field.
    if (FShowStyle == ssKeepAspect || FShowStyle == ssProportional)
    {
        if (FStartWidth <= 0)
            FStartWidth = ClientWidth();
        if (FStartHeight <= 0)
            FStartHeight = ClientHeight();
    }
    SetWorkRect();
    SetProportionSize();
}

void TQELCustomGraphicPanel::SetBackgroundImage(TPicture* Value)
{
    FBackgroundImage->Assign(Value);
    RebuildBackground();
    Invalidate();
}

void TQELCustomGraphicPanel::SetBackgroundImageIndex(int Value)
{
    if (Value == FBackgroundImageIndex)
        return;
    FBackgroundImageIndex = Value;
    RebuildBackground();
    Invalidate();
}

void TQELCustomGraphicPanel::SetBackgroundImages(TCustomImageList* Value)
{
    if (Value == FBackgroundImages)
        return;
    // The old list must let go of the change link while its pointer is still held; after the
    // assignment it could not be reached here.
    if (FBackgroundImages)
        FBackgroundImages->UnRegisterChanges(FBackgroundChangeLink.get());
    FBackgroundImages = Value;
    if (Value)
    {
        // Watching the list makes Notification clear the pointer when the list is freed before the
        // panel.
        WatchImageList(Value);
        Value->RegisterChanges(FBackgroundChangeLink.get());
    }
    RebuildBackground();
    Invalidate();
}

void TQELCustomGraphicPanel::BackgroundChanged(TObject*)
{
    RebuildBackground();
    Invalidate();
}

void TQELCustomGraphicPanel::RebuildBackground()
{
    FBackgroundDirty = true;
    const bool HasPicture = FBackgroundImage->Graphic() && !FBackgroundImage->Graphic()->Empty();
    // A non-empty picture wins over the image list, and index -1 means no list image. Without a
    // cache Paint fills with the plain colour.
    if ((!HasPicture && (!FBackgroundImages || FBackgroundImageIndex == -1)) || FCachedWidth <= 0 || FCachedHeight <= 0)
    {
        FBackgroundCache.reset();
        return;
    }
    // The bitmap is allocated again only when its size differs; otherwise the dirty flag alone
    // causes it to be redrawn.
    if (!FBackgroundCache || static_cast<int>(FBackgroundCache->GetWidth()) != FCachedWidth ||
        static_cast<int>(FBackgroundCache->GetHeight()) != FCachedHeight)
        FBackgroundCache = std::make_unique<Gdiplus::Bitmap>(FCachedWidth, FCachedHeight,
                                                             Gdiplus::PixelFormat32bppPARGB);
}

std::unique_ptr<Gdiplus::Bitmap> TQELCustomGraphicPanel::BackgroundPicture() const
{
    // Must choose in the same order as RebuildBackground, which decides by the same test whether a
    // cache exists at all.
    if (FBackgroundImage->Graphic() && !FBackgroundImage->Graphic()->Empty())
        return TQELGraphicControl::PictureToBitmap(FBackgroundImage.get());
    return TQELGraphicControl::ImageListToBitmap(FBackgroundImages, FBackgroundImageIndex);
}

void TQELCustomGraphicPanel::Paint(Gdiplus::Graphics* Graphics, const Gdiplus::RectF& Rect)
{
    if (FLocked)
        return;
    const TColor PanelColor = Color();
    // White stands in for clNone only when there is no cache; the cache itself is not filled with
    // a colour in that case.
    Gdiplus::SolidBrush Brush(PanelColor == clNone ? Gdiplus::Color(Gdiplus::Color::White)
                                                   : TQELGraphicControl::ToGdiColor(PanelColor));
    if (FBackgroundDirty && FBackgroundCache)
    {
        Gdiplus::Graphics Cache(FBackgroundCache.get());
        Cache.SetPageUnit(Gdiplus::UnitPixel);
        Cache.SetSmoothingMode(GdiSmoothing());
        if (PanelColor != clNone)
            Cache.FillRectangle(&Brush, 0.0f, 0.0f, static_cast<float>(FCachedWidth),
                                static_cast<float>(FCachedHeight));
        if (std::unique_ptr<Gdiplus::Bitmap> Picture = BackgroundPicture())
            Cache.DrawImage(Picture.get(), FWorkRect);
        FBackgroundDirty = false;
    }
    Graphics->SetPageUnit(Gdiplus::UnitPixel);
    Graphics->SetSmoothingMode(GdiSmoothing());
    // Source and target rectangle are the same, so just the part being repainted is copied,
    // unscaled.
    if (FBackgroundCache)
        Graphics->DrawImage(FBackgroundCache.get(), Rect, Rect.X, Rect.Y, Rect.Width, Rect.Height, Gdiplus::UnitPixel);
    else
        Graphics->FillRectangle(&Brush, Rect);
    // Items are painted in collection order, so a later one covers an earlier one where they
    // overlap.
    for (int I = 0; I < FGraphicControls->Count(); ++I)
    {
        TQELGraphicControl* Item = FGraphicControls->GetGraphicControl(I);
        const Gdiplus::RectF& R = Item->ItemRect();
        // Touching edges do not count as overlap: with Rect ending at 100, an item starting at X =
        // 100 is skipped.
        if (R.X < Rect.GetRight() && R.Y < Rect.GetBottom() && R.GetRight() > Rect.X && R.GetBottom() > Rect.Y)
            Item->Paint(Graphics);
    }
}

// Borrows the live layout: the cached size is set to that of the bitmap, everything is laid out
// and painted, and then the client size is put back. The steps after painting must mirror those
// before it, or the items would stay scaled for the bitmap. While the panel is locked, Paint
// returns at once and the bitmap gets no picture.
void TQELCustomGraphicPanel::GetSnapShot(TBitmap* Bitmap)
{
    if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0)
        return;
    FCachedWidth = Bitmap->Width();
    FCachedHeight = Bitmap->Height();
    RebuildBackground();
    SetWorkRect();
    SetProportionSize();
    {
        Gdiplus::Graphics Graphics(Bitmap->Canvas()->Handle());
        Paint(&Graphics,
              Gdiplus::RectF(0, 0, static_cast<float>(Bitmap->Width()), static_cast<float>(Bitmap->Height())));
    }
    FCachedWidth = ClientWidth();
    FCachedHeight = ClientHeight();
    RebuildBackground();
    SetWorkRect();
    SetProportionSize();
}

bool TQELCustomGraphicPanel::NeedTextRect(TQELGraphicControl* Item, const String& Caption, Gdiplus::RectF& Bounds)
{
    if (!Item)
        return false;
    Gdiplus::Graphics Graphics(Canvas()->Handle());
    return Item->NeedTextRect(&Graphics, Caption, nullptr, nullptr, Bounds);
}

void TQELCustomGraphicPanel::RepaintControl(TQELGraphicControl* Item)
{
    if (FLocked || !Item || !HandleAllocated())
        return;
    // One pixel is added on each side before truncation, so fractional edges are covered. An item
    // from 10.4 to 30.7 gives 9 to 31, and the right edge of a RECT is exclusive.
    const Gdiplus::RectF& R = Item->ItemRect();
    const RECT Area{static_cast<LONG>(std::trunc(R.X - 1)), static_cast<LONG>(std::trunc(R.Y - 1)),
                    static_cast<LONG>(std::trunc(R.X + R.Width + 1)),
                    static_cast<LONG>(std::trunc(R.Y + R.Height + 1))};
    InvalidateRect(Handle(), &Area, FALSE);
}

void TQELCustomGraphicPanel::WatchImageList(TCustomImageList* List)
{
    // One record per list, however many items share it, so a single removal in UnwatchImageList is
    // enough.
    if (!List || std::any_of(FWatchedImageLists.begin(), FWatchedImageLists.end(),
                             [&](const TWatched& W) { return W.List == List; }))
        return;
    FWatchedImageLists.push_back(TWatched{List, List});
    List->FreeNotification(this);
}

void TQELCustomGraphicPanel::UnwatchImageList(TCustomImageList* List)
{
    const auto It = std::find_if(FWatchedImageLists.begin(), FWatchedImageLists.end(),
                                 [&](const TWatched& W) { return W.List == List; });
    if (It == FWatchedImageLists.end())
        return;
    FWatchedImageLists.erase(It);
    List->RemoveFreeNotification(this);
}

void TQELCustomGraphicPanel::ChangeItem(TQELLink* Link)
{
    switch (Link->Action)
    {
    case laChanged:
        // A change without an item concerns the whole panel.
        if (!Link->Item)
        {
            Invalidate();
            break;
        }
        RepaintControl(Link->Item);
        // The cursor follows a changed item.
        if (HandleAllocated())
            Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
        break;
    case laAdded:
    {
        // A new item knows nothing of the current scale yet and gets the same factors and offsets
        // as the others.
        double X = 1, Y = 1;
        GetProportionSize(X, Y);
        Link->Item->BeginUpdate();
        SetProportionSize(Link->Item, FWorkRect, X, Y);
        Link->Item->EndUpdate();
        break;
    }
    case laImagesChanged:
    {
        // A list may serve several items, as icons or as background, and the panel too. It is
        // released only when none of them uses it. A null Old can match items without a list,
        // which does no harm because the test below also requires Old to be set.
        TCustomImageList* Old = Link->OldImages;
        bool Used = false;
        for (int I = 0; I < FGraphicControls->Count(); ++I)
        {
            TQELGraphicControl* Item = FGraphicControls->GetGraphicControl(I);
            Used = Used || Item->IconImages() == Old || Item->BackgroundImages() == Old;
        }
        if (Old && !Used && Old != FBackgroundImages)
            UnwatchImageList(Old);
        if (Link->NewImages)
            WatchImageList(Link->NewImages);
        break;
    }
    case laDeleting:
        // The hovered, pressed and clicked item must never be used after it is gone.
        if (FActiveControl == Link->Item)
            FActiveControl = nullptr;
        if (FPressedControl == Link->Item)
            FPressedControl = nullptr;
        if (FClickedControl == Link->Item)
            FClickedControl = nullptr;
        break;
    }
}

void TQELCustomGraphicPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TBitmapGraphicControl::Notification(AComponent, Operation);
    // The collection pointer is already null while the destructor destroys the items, and a
    // notification arriving then has nothing left to update.
    if (Operation != opRemove || !FGraphicControls)
        return;
    // A list being freed is already past its own class: it is known by its address only, and
    // nothing of it is called.
    const auto It = std::find_if(FWatchedImageLists.begin(), FWatchedImageLists.end(),
                                 [&](const TWatched& W) { return W.Component == AComponent; });
    if (It == FWatchedImageLists.end())
        return;
    TCustomImageList* List = It->List;
    // The record goes before the items drop the list, so an UnwatchImageList call for it finds
    // nothing and returns without touching the dying object.
    FWatchedImageLists.erase(It);
    if (List == FBackgroundImages)
        FBackgroundImages = nullptr;
    for (int I = 0; I < FGraphicControls->Count(); ++I)
        FGraphicControls->GetGraphicControl(I)->RemoveImageList(List);
    Invalidate();
}

/*
 * Keeps the state of one panel item and turns it into what painting needs: pixel rectangles and
 * GDI+ bitmaps. The reference rectangles, scale factors and offset meet in CalculateRects, while
 * pictures, image lists and indexes end in RebuildIcon or RebuildBackground. Owned rectangles,
 * pictures and the font call back into RectChange or PropertyChange when they change; these and
 * the plain setters end in ReportChange, which tells the collection unless FUpdating is set. Image
 * lists are referenced, not owned, so RemoveImageList must be called when one is being destroyed.
 */
#include "controls/TQELGraphicControl.h"

#include "skin/TspPNGImageList.h"
#include "vcl/TBitmap.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TFont.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TPicture.h"

#include <algorithm>
#include <cmath>

TQELGraphicControl::TQELGraphicControl(TCollection* Collection)
    : TCollectionItem(Collection), FStartRect(std::make_unique<TQELGraphicControlRect>()),
      FIconStartRect(std::make_unique<TQELGraphicControlRect>()),
      FTextStartRect(std::make_unique<TQELGraphicControlRect>()), FIconImage(std::make_unique<TPicture>()),
      FBackgroundImage(std::make_unique<TPicture>()), FFont(std::make_unique<TFont>()),
      FIconImagesLink(std::make_unique<TChangeLink>()), FBackgroundImagesLink(std::make_unique<TChangeLink>())
{
    // Nothing is reported while the item is being made.
    FUpdating = true;
    Statuses << ctsNormal;
    for (TQELGraphicControlRect* R : {FStartRect.get(), FIconStartRect.get(), FTextStartRect.get()})
    {
        // The bounds are set before the handlers are attached, so neither the clamping nor the
        // recalculation runs on rectangles that are not all set up yet.
        R->SetBounds(0, 0, 50, 50);
        R->OnChange = Bind(this, &TQELGraphicControl::RectChange);
        R->OnCanChange = Bind(this, &TQELGraphicControl::RectCanChange);
    }
    FIconImage->OnChange = Bind(this, &TQELGraphicControl::PropertyChange);
    FBackgroundImage->OnChange = Bind(this, &TQELGraphicControl::PropertyChange);
    FFont->OnChange = Bind(this, &TQELGraphicControl::PropertyChange);
    FIconImagesLink->OnChange = Bind(this, &TQELGraphicControl::PropertyChange);
    FBackgroundImagesLink->OnChange = Bind(this, &TQELGraphicControl::PropertyChange);
    CalculateRects(false);
    FUpdating = false;
}

TQELGraphicControl::~TQELGraphicControl()
{
    // Whoever keeps a reference to the item forgets it now, however the item is freed.
    for (TQELLink* Link : std::vector<TQELLink*>(FLinks))
        Link->Notify(this, laDeleting);
    // The change links leave their image lists themselves.
}

// A report made while FUpdating is set is dropped, not queued: EndUpdate only clears the flag, so
// whoever made the changes has to cause a report afterwards, for example with CalculateRects.
void TQELGraphicControl::ReportChange(bool AllItems)
{
    if (!FUpdating)
        Changed(AllItems);
}

void TQELGraphicControl::CalculateRects(bool AllItems)
{
    auto Scaled = [this](const TQELGraphicControlRect* R) {
        // From zero up this rounds halves upward: 15 at a factor of 1.5 is 22.5, plus 0.5 is 23.
        // Position and size are rounded separately.
        auto S = [](int V, double F) { return static_cast<float>(std::trunc(V * F + 0.5)); };
        return Gdiplus::RectF(S(R->Left(), FAspect[0]), S(R->Top(), FAspect[1]), S(R->Width(), FAspect[0]),
                              S(R->Height(), FAspect[1]));
    };
    FItemRect = Scaled(FStartRect.get());
    // The offset is added after scaling, so it is in panel pixels, and the item must be finished
    // before the icon and caption build on it. With a factor of 1.5 and an offset of 4, an item at
    // 10 lands on 15 + 4 = 19, and an icon at 5 inside it on 8 + 19 = 27.
    FItemRect.X += static_cast<float>(FOffset[0]);
    FItemRect.Y += static_cast<float>(FOffset[1]);
    FIconRect = Scaled(FIconStartRect.get());
    FIconRect.X += FItemRect.X;
    FIconRect.Y += FItemRect.Y;
    FTextRect = Scaled(FTextStartRect.get());
    FTextRect.X += FItemRect.X;
    FTextRect.Y += FItemRect.Y;
    ReportChange(AllItems);
}

void TQELGraphicControl::RectChange(TObject* Sender)
{
    // The item itself may have moved: everything may need painting again.
    CalculateRects(Sender == FStartRect.get());
}

// Icon and caption bounds are adjusted, never refused; the item's own rectangle is left free. A
// negative left or top first shifts the rectangle with its size kept, then all edges are capped at
// the item's size. In an item 50 wide, -10 to 30 becomes 0 to 40, 40 to 70 becomes 40 to 50, and
// 60 to 80 shrinks to nothing at 50.
void TQELGraphicControl::RectCanChange(TObject* Sender, TRect& Bounds, bool& Allow)
{
    Allow = true;
    if (Sender == FStartRect.get())
        return;
    if (Bounds.left < 0)
    {
        Bounds.right -= Bounds.left;
        Bounds.left = 0;
    }
    if (Bounds.top < 0)
    {
        Bounds.bottom -= Bounds.top;
        Bounds.top = 0;
    }
    if (Bounds.right < 0)
        Bounds.right = Bounds.left;
    if (Bounds.bottom < 0)
        Bounds.bottom = Bounds.top;
    const int W = FStartRect->Width(), H = FStartRect->Height();
    Bounds.left = std::min<int>(Bounds.left, W);
    Bounds.right = std::min<int>(Bounds.right, W);
    Bounds.top = std::min<int>(Bounds.top, H);
    Bounds.bottom = std::min<int>(Bounds.bottom, H);
}

// Any index but 0 means y. Each call recalculates and reports for the whole collection, even when
// the value is the same.
void TQELGraphicControl::SetAspect(int Index, double Value)
{
    FAspect[Index == 0 ? 0 : 1] = Value;
    CalculateRects(true);
}

void TQELGraphicControl::SetOffset(int Index, double Value)
{
    // Rounding down after adding a half also holds for negative offsets: -2.7 gives -3 and -2.5
    // gives -2.
    FOffset[Index == 0 ? 0 : 1] = std::floor(Value + 0.5);
    CalculateRects(true);
}

void TQELGraphicControl::SetCaption(const String& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    ReportChange(false);
}

void TQELGraphicControl::SetFont(TFont* Value)
{
    // The report comes from the font's OnChange, which the constructor bound to PropertyChange.
    FFont->Assign(Value);
}

void TQELGraphicControl::SetAlign(int Index, Gdiplus::StringAlignment Value)
{
    const int I = Index == 0 ? 0 : 1;
    if (Value == FAlign[I])
        return;
    FAlign[I] = Value;
    ReportChange(false);
}

void TQELGraphicControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    ReportChange(false);
}

// Keeps ctsDisabled in step with FEnabled; hot, pressed and selected are left as they are, and the
// panel's mouse code stops hitting a disabled item.
void TQELGraphicControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (Value)
        Statuses >> ctsDisabled;
    else
        Statuses << ctsDisabled;
    ReportChange(false);
}

void TQELGraphicControl::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    ReportChange(false);
}

void TQELGraphicControl::SetIconColor(TColor Value)
{
    if (Value == FIconColor)
        return;
    FIconColor = Value;
    ReportChange(false);
}

void TQELGraphicControl::SetCursor(TCursor Value)
{
    if (Value == FCursor)
        return;
    FCursor = Value;
    ReportChange(false);
}

void TQELGraphicControl::SetTextAntiAlias(bool Value)
{
    if (Value == FTextAntiAlias)
        return;
    FTextAntiAlias = Value;
    ReportChange(false);
}

void TQELGraphicControl::SetIconImage(TPicture* Value)
{
    // The picture's OnChange leads to PropertyChange, which rebuilds the bitmap, so there is no
    // rebuild here.
    FIconImage->Assign(Value);
    ReportChange(false);
}

void TQELGraphicControl::SetBackgroundImage(TPicture* Value)
{
    FBackgroundImage->Assign(Value);
    ReportChange(false);
}

// An index outside the list is stored as it is: the rebuild then yields no bitmap and Paint falls
// back to the icon colour.
void TQELGraphicControl::SetIconImageIndex(int Value)
{
    if (Value == FIconImageIndex)
        return;
    FIconImageIndex = Value;
    RebuildIcon();
    ReportChange(false);
}

void TQELGraphicControl::SetBackgroundImageIndex(int Value)
{
    if (Value == FBackgroundImageIndex)
        return;
    FBackgroundImageIndex = Value;
    RebuildBackground();
    ReportChange(false);
}

// The change link leaves the old list before it joins the new one, so changes to a list no longer
// in use do not reach the item. The links are told once the new pointer is in place and get both
// lists.
void TQELGraphicControl::SetIconImages(TCustomImageList* Value)
{
    if (Value == FIconImages)
        return;
    TCustomImageList* Old = FIconImages;
    if (Old)
        Old->UnRegisterChanges(FIconImagesLink.get());
    FIconImages = Value;
    if (Value)
        Value->RegisterChanges(FIconImagesLink.get());
    for (TQELLink* Link : std::vector<TQELLink*>(FLinks))
        Link->Notify(this, laImagesChanged, Old, Value);
    RebuildIcon();
    ReportChange(false);
}

void TQELGraphicControl::SetBackgroundImages(TCustomImageList* Value)
{
    if (Value == FBackgroundImages)
        return;
    TCustomImageList* Old = FBackgroundImages;
    if (Old)
        Old->UnRegisterChanges(FBackgroundImagesLink.get());
    FBackgroundImages = Value;
    if (Value)
        Value->RegisterChanges(FBackgroundImagesLink.get());
    // Old may still be in use as the icon list, so this notice speaks for the background only.
    for (TQELLink* Link : std::vector<TQELLink*>(FLinks))
        Link->Notify(this, laImagesChanged, Old, Value);
    RebuildBackground();
    ReportChange(false);
}

void TQELGraphicControl::RemoveImageList(TCustomImageList* List)
{
    if (!List || (List != FIconImages && List != FBackgroundImages))
        return;
    // The list is going away: nothing of it is read or called any more (it has already let go of
    // the change links).
    FDestroyingList = List;
    if (List == FIconImages)
    {
        // Cleared directly and not through SetIconImages, which would call UnRegisterChanges on
        // the dying list.
        FIconImages = nullptr;
        RebuildIcon();
    }
    // Not an else: one list may serve both the icon and the background.
    if (List == FBackgroundImages)
    {
        FBackgroundImages = nullptr;
        RebuildBackground();
    }
    FDestroyingList = nullptr;
    ReportChange(false);
}

// One handler serves the pictures, the font and the image lists, told apart by Sender. For a list,
// Sender is compared with the list itself, not with the change link, and a list used for both
// purposes rebuilds both bitmaps.
void TQELGraphicControl::PropertyChange(TObject* Sender)
{
    bool Rebuilt = false;
    if (Sender == FBackgroundImage.get() ||
        (FBackgroundImages && Sender == FBackgroundImages && FBackgroundImages != FDestroyingList))
    {
        RebuildBackground();
        Rebuilt = true;
    }
    if (Sender == FIconImage.get() || (FIconImages && Sender == FIconImages && FIconImages != FDestroyingList))
    {
        RebuildIcon();
        Rebuilt = true;
    }
    if (Rebuilt || Sender == FFont.get())
        ReportChange(false);
}

// The bitmap is built when something changes and kept, so painting does not decode anything. An
// empty picture counts as none and lets the image list through.
void TQELGraphicControl::RebuildIcon()
{
    if (FIconImage->Graphic() && !FIconImage->Graphic()->Empty())
        FIconBitmap = PictureToBitmap(FIconImage.get());
    else
        FIconBitmap = ImageListToBitmap(FIconImages, FIconImageIndex);
}

void TQELGraphicControl::RebuildBackground()
{
    if (FBackgroundImage->Graphic() && !FBackgroundImage->Graphic()->Empty())
        FBackgroundBitmap = PictureToBitmap(FBackgroundImage.get());
    else
        FBackgroundBitmap = ImageListToBitmap(FBackgroundImages, FBackgroundImageIndex);
}

// Null and repeated links are ignored, so each link is notified once per event.
void TQELGraphicControl::FreeItemsNotification(TQELLink* Link)
{
    if (Link && std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end())
        FLinks.push_back(Link);
}

void TQELGraphicControl::RemoveFreeItemsNotification(TQELLink* Link)
{
    std::erase(FLinks, Link);
}

void TQELGraphicControl::Assign(TPersistent* Source)
{
    auto* Other = dynamic_cast<TQELGraphicControl*>(Source);
    if (!Other)
    {
        TCollectionItem::Assign(Source);
        return;
    }
    SetFont(Other->FFont.get());
    // The item's rectangle goes first, because RectCanChange clamps the icon and caption
    // rectangles to its current size.
    FStartRect->Assign(Other->FStartRect.get());
    FIconStartRect->Assign(Other->FIconStartRect.get());
    FTextStartRect->Assign(Other->FTextStartRect.get());
    SetIconImage(Other->FIconImage.get());
    SetBackgroundImage(Other->FBackgroundImage.get());
    // The image lists are not copied, so the index refers to this item's own list.
    SetIconImageIndex(Other->FIconImageIndex);
    SetBackgroundImageIndex(Other->FBackgroundImageIndex);
    SetCaption(Other->FCaption);
    SetAlign(0, Other->FAlign[0]);
    SetAlign(1, Other->FAlign[1]);
    SetVisible(Other->FVisible);
    SetEnabled(Other->FEnabled);
    SetColor(Other->FColor);
    SetIconColor(Other->FIconColor);
    Tag = Other->Tag;
    Name = Other->Name;
    SetCursor(Other->FCursor);
    Hint = Other->Hint;
    ShowHint = Other->ShowHint;
}

// The lowest byte is red and the third is blue, the reverse of GDI+ order: 0x00FF8040 becomes red
// 0x40, green 0x80, blue 0xFF.
Gdiplus::Color TQELGraphicControl::ToGdiColor(TColor Value)
{
    const auto V = static_cast<std::uint32_t>(Value);
    return Gdiplus::Color(0xFFu, static_cast<BYTE>(V), static_cast<BYTE>(V >> 8), static_cast<BYTE>(V >> 16));
}

// Goes through a memory stream: the graphic saves itself in its own format and GDI+ decodes those
// bytes, so only formats that GDI+ can read give a bitmap.
std::unique_ptr<Gdiplus::Bitmap> TQELGraphicControl::PictureToBitmap(TPicture* Picture)
{
    TGraphic* G = Picture ? Picture->Graphic() : nullptr;
    if (!G || G->Empty())
        return nullptr;
    TMemoryStream Stream;
    G->SaveToStream(&Stream);
    if (Stream.Size() <= 0)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> Bitmap(
        Gdiplus::Bitmap::FromMemory(Stream.Memory(), static_cast<size_t>(Stream.Size())));
    // GDI+ can hand back an object even when decoding failed, so the status has to be asked as
    // well.
    if (!Bitmap || Bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return Bitmap;
}

std::unique_ptr<Gdiplus::Bitmap> TQELGraphicControl::ImageListToBitmap(TCustomImageList* List, int Index)
{
    if (!List || Index < 0 || Index >= List->Count())
        return nullptr;
    if (auto* Png = dynamic_cast<TspPNGImageList*>(List))
    {
        // The PNG collection has its own count, so the index is checked against it too.
        if (Index >= Png->PngImages()->Count())
            return nullptr;
        TPicture Picture;
        Picture.SetGraphic(Png->PngImages()->Items(Index)->PngImage());
        return PictureToBitmap(&Picture);
    }
    TBitmap Image;
    if (!List->GetBitmap(Index, &Image))
        return nullptr;
    TPicture Picture;
    Picture.SetGraphic(&Image);
    return PictureToBitmap(&Picture);
}

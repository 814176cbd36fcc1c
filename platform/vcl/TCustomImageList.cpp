/*
 * Keeps images of one size as straight-alpha rasters and turns them into drawable bitmaps when
 * they are first drawn. A source bitmap goes through Split, which cuts it into cells and settles
 * each pixel's alpha, and then through InsertEntries, which moves the cells into FImages and calls
 * Change; an icon is copied without Split but ends the same way. Draw caches its bitmaps inside
 * the entry, so an entry's raster must stay as it is once drawn. Change links are plain pointers,
 * and each link's Sender is kept in step with FLinks.
 */
#include "vcl/TCustomImageList.h"

#include "win/Cursors.h"
#include "win/ShellIcons.h"

#include "vcl/EInvalidOperation.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"

#include <algorithm>
#include <cstring>

namespace
{
// A grey copy: each pixel's luminance in all three channels, alpha kept.
gdi::RasterImage Greyed(const gdi::RasterImage& Image)
{
    gdi::RasterImage Result = Image;
    for (int y = 0; y < Result.Height(); ++y)
    {
        std::uint8_t* P = Result.Row(y);
        for (int x = 0; x < Result.Width(); ++x, P += 4)
        {
            // Bytes run blue, green, red, and 50 rounds to the nearest whole. Pure red gives (7650
            // + 50) / 100 = 77 and white gives 255, so the result fits a byte.
            const auto Grey = static_cast<std::uint8_t>((P[2] * 30 + P[1] * 59 + P[0] * 11 + 50) / 100);
            P[0] = P[1] = P[2] = Grey;
        }
    }
    return Result;
}
} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, int AWidth, int AHeight) : TComponent(AOwner)
{
    // At least 1 each way, since Split divides by FWidth.
    FWidth = std::max(AWidth, 1);
    FHeight = std::max(AHeight, 1);
}

TCustomImageList::~TCustomImageList()
{
    // Links outlive the list. One still pointing here would make a later RegisterChanges elsewhere
    // call into a destroyed object.
    for (TChangeLink* Link : FLinks)
        Link->SetSender(nullptr);
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 1);
    AHeight = std::max(AHeight, 1);
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    FWidth = AWidth;
    FHeight = AHeight;
    // Draw passes the current size for whichever entry it draws, so rasters of the old size cannot
    // stay.
    FImages.clear();
    Change();
}

void TCustomImageList::CheckIndex(int Index, int Limit) const
{
    // Limit itself is valid: insertions pass Count() so that the end can be named, and Delete
    // passes Count() - 1. For an empty list that is -1, and then every index throws.
    if (Index < 0 || Index > Limit)
        throw EInvalidOperation("Invalid ImageList Index");
}

std::vector<TCustomImageList::TImageEntry> TCustomImageList::Split(TBitmap* Image, TBitmap* Mask,
                                                                   const TColor* MaskColor) const
{
    std::vector<TImageEntry> Entries;
    if (!Image || Image->Empty())
        return Entries;
    const gdi::RasterImage Source = vcl_graphics::ImageOfBitmap(Image->Handle(), true);
    // Stays at width 0 without a mask, which the tests below read as "no mask".
    gdi::RasterImage MaskImage;
    if (Mask && !Mask->Empty())
        MaskImage = vcl_graphics::ImageOfBitmap(Mask->Handle(), false);

    // The bitmap's own alpha counts only when it varies: all 0 (pixels written without alpha) or
    // all 255 (drawn with the canvas) both mean an opaque picture.
    bool AnyClear = false, AnyOpaque = false;
    for (int y = 0; y < Source.Height(); ++y)
        for (int x = 0; x < Source.Width(); ++x)
        {
            const std::uint8_t A = Source.Row(y)[x * 4 + 3];
            AnyClear = AnyClear || A < 255;
            AnyOpaque = AnyOpaque || A > 0;
        }
    // A mask or a key colour overrules the bitmap's own alpha. An even alpha of 128 sets both
    // flags, so a uniformly translucent picture keeps it.
    const bool UseAlpha = !MaskImage.Width() && !MaskColor && AnyClear && AnyOpaque;
    // The top byte is cleared because RGB() below leaves it 0 and the two must compare equal.
    const COLORREF Key = MaskColor ? static_cast<COLORREF>(ColorToRGB(*MaskColor)) & 0xFFFFFF : 0;

    // A 50-pixel-wide bitmap in a 16-wide list gives 3 pieces and loses its last 2 columns; a
    // 10-pixel-wide one still gives 1 piece.
    const int Pieces = std::max(1, Source.Width() / FWidth);
    for (int Piece = 0; Piece < Pieces; ++Piece)
    {
        TImageEntry Entry;
        Entry.Image = gdi::RasterImage(FWidth, FHeight);
        Entry.Image.SetHasAlpha(true);
        const int Left = Piece * FWidth;
        for (int y = 0; y < std::min(FHeight, Source.Height()); ++y)
        {
            std::uint8_t* Out = Entry.Image.Row(y);
            const std::uint8_t* In = Source.Row(y);
            for (int x = 0; x < std::min(FWidth, Source.Width() - Left); ++x)
            {
                const std::uint8_t* P = In + (Left + x) * 4;
                std::uint8_t* Q = Out + x * 4;
                // The colour is kept even where alpha becomes 0; premultiplying waits until Draw.
                std::memcpy(Q, P, 3);
                std::uint8_t Alpha = UseAlpha ? P[3] : 255;
                if (MaskColor && RGB(P[2], P[1], P[0]) == Key)
                    Alpha = 0;
                // Pixels beyond the mask's edges count as unmasked and keep the alpha chosen
                // above.
                if (MaskImage.Width() && Left + x < MaskImage.Width() && y < MaskImage.Height())
                {
                    const std::uint8_t* M = MaskImage.Row(y) + (Left + x) * 4;
                    if (M[0] || M[1] || M[2])
                        Alpha = 0;
                }
                Q[3] = Alpha;
            }
        }
        Entries.push_back(std::move(Entry));
    }
    return Entries;
}

void TCustomImageList::InsertEntries(int Index, std::vector<TImageEntry> Entries)
{
    if (Entries.empty())
        return;
    // Index must already lie in 0..Count. The whole batch goes in at once, so listeners hear of
    // one change however many pieces there are.
    FImages.insert(FImages.begin() + Index, std::make_move_iterator(Entries.begin()),
                   std::make_move_iterator(Entries.end()));
    Change();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    // Taken before the insertion, so it names the first new image: a 48-wide bitmap added to five
    // 16-wide images returns 5 and leaves 8.
    const int Index = Count();
    auto Entries = Split(Image, Mask, nullptr);
    if (Entries.empty())
        return -1;
    InsertEntries(Index, std::move(Entries));
    return Index;
}

int TCustomImageList::AddIcon(HICON Icon)
{
    const WinCursors::CursorImage* Picture = WinCursors::Image(Icon);
    if (!Picture || Picture->Width <= 0)
        return -1;
    TImageEntry Entry;
    Entry.Image = gdi::RasterImage(FWidth, FHeight);
    Entry.Image.SetHasAlpha(true);
    for (int y = 0; y < std::min(FHeight, Picture->Height); ++y)
        for (int x = 0; x < std::min(FWidth, Picture->Width); ++x)
        {
            // Blue sits in the lowest byte and alpha in the highest: 0x80FF0000 is written as 0,
            // 0, 255, 128.
            const std::uint32_t P = Picture->Pixels[static_cast<size_t>(y) * Picture->Width + x];
            std::uint8_t* Q = Entry.Image.Row(y) + x * 4;
            Q[0] = static_cast<std::uint8_t>(P);
            Q[1] = static_cast<std::uint8_t>(P >> 8);
            Q[2] = static_cast<std::uint8_t>(P >> 16);
            Q[3] = static_cast<std::uint8_t>(P >> 24);
        }
    const int Index = Count();
    std::vector<TImageEntry> Entries;
    Entries.push_back(std::move(Entry));
    InsertEntries(Index, std::move(Entries));
    return Index;
}

void TCustomImageList::ShareSystemImages(DWORD_PTR Handle)
{
    const auto List = reinterpret_cast<HIMAGELIST>(Handle);
    // The caller's handle supplies only the number of images; the pictures come from Source.
    const int Count = ImageList_GetImageCount(List);
    if (Count == 0)
        return;
    // The system list at the size nearest this one's.
    const HIMAGELIST Source = SystemImageList(FWidth > 16 || FHeight > 16);
    FImages.clear();
    for (int I = 0; I < Count; ++I)
    {
        HICON Icon = ImageList_GetIcon(Source, I, 0);
        if (AddIcon(Icon) < 0)
            break;
        DestroyIcon(Icon);
    }
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    const int Index = Count();
    auto Entries = Split(Image, nullptr, &MaskColor);
    if (Entries.empty())
        return -1;
    InsertEntries(Index, std::move(Entries));
    return Index;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask)
{
    // Checked before splitting, so a bad index throws even when the bitmap is null or empty.
    CheckIndex(Index, Count());
    InsertEntries(Index, Split(Image, Mask, nullptr));
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor)
{
    CheckIndex(Index, Count());
    InsertEntries(Index, Split(Image, nullptr, &MaskColor));
}

void TCustomImageList::Delete(int Index)
{
    CheckIndex(Index, Count() - 1);
    FImages.erase(FImages.begin() + Index);
    Change();
}

void TCustomImageList::Clear()
{
    FImages.clear();
    Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    TImageEntry& Entry = FImages[static_cast<size_t>(Index)];
    vcl_graphics::OwnedBitmap& Bitmap = Enabled ? Entry.Normal : Entry.Disabled;
    // Each state is built on its first draw. Entries are replaced and not edited, so the cache
    // needs no reset.
    if (!Bitmap)
        Bitmap = vcl_graphics::PremultipliedBitmap(Enabled ? Entry.Image : Greyed(Entry.Image));
    vcl_graphics::AlphaDraw(Canvas->Handle(), Bounds(X, Y, FWidth, FHeight), Bitmap.get(), FWidth, FHeight);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image)
{
    // The index is tested here as well because Draw ignores a bad one silently, and the caller
    // needs the false.
    if (!Image || Index < 0 || Index >= Count())
        return false;
    Image->SetSize(FWidth, FHeight);
    Draw(Image->Canvas(), 0, 0, Index);
    return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* Value)
{
    if (!Value || std::find(FLinks.begin(), FLinks.end(), Value) != FLinks.end())
        return;
    // A link follows one list: leave the previous one, so it never keeps a link that goes away.
    if (Value->Sender())
        Value->Sender()->UnRegisterChanges(Value);
    // Set after the old list has let go, since UnRegisterChanges resets the sender to null.
    Value->SetSender(this);
    FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value)
{
    auto It = std::find(FLinks.begin(), FLinks.end(), Value);
    if (It == FLinks.end())
        return;
    FLinks.erase(It);
    Value->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    // A link's handler may unregister links: call only those still registered.
    const std::vector<TChangeLink*> Links = FLinks;
    // Walking the copy stays valid when a handler alters FLinks; a link added meanwhile waits for
    // the next change.
    for (TChangeLink* Link : Links)
        if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end())
            Link->Change();
    if (OnChange)
        OnChange(this);
}

void TCustomImageList::Assign(TPersistent* Source)
{
    if (auto* List = dynamic_cast<TCustomImageList*>(Source))
    {
        if (List == this)
            return;
        // Set directly and not through SetSize, so the whole assignment raises one Change.
        FWidth = List->FWidth;
        FHeight = List->FHeight;
        FImages.clear();
        for (const TImageEntry& Entry : List->FImages)
        {
            // Only the raster is copied; cached bitmaps belong to their entry and are rebuilt by
            // Draw.
            TImageEntry Copy;
            Copy.Image = Entry.Image;
            FImages.push_back(std::move(Copy));
        }
        Change();
        return;
    }
    TComponent::Assign(Source);
}

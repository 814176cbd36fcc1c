/*
 * Holds the table of video effects, fills the list from it and supplies the frames and the
 * transform object that the items render with. SetEffectsTypes derives FCategories from the fixed
 * table, and Fill turns those entries into items through AddItem, where setting the effect id
 * renders the preview at once. The source frame comes from the large image list and the overlay
 * frame from the PNG picture, each rebuilt on a change notice. Transform object and source frame
 * therefore have to be in place before Fill, or the new items start without pictures.
 */
#include "catalogue/TVideoEffectListView.h"

#include "catalogue/TVideoEffectListItem.h"
#include "com/ClassObjects.h"
#include "gdi/GdiPlus.h"
#include "media/image/QELHarnet3.h"
#include "utils/VS3.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TBitmap.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TListItems.h"
#include "vcl/TMemoryStream.h"

#include <cstring>

using namespace Videoeffectlistview;

namespace
{
using VideoTable = EffectTable<tagCategoryInfoType>;

// One row of the fixed table; Effects pairs the id used for rendering with the caption shown in
// the list.
struct VideoCategory
{
    tagVideoEffectsType Type;
    const char* Name;
    std::vector<std::pair<long, const char*>> Effects;
};

// Built once, on the first call. The order of rows and effects is the order in the list and does
// not follow the ids. SetEffectsTypes relies on Draw being the last category and on "Image" being
// its last effect.
const std::vector<VideoCategory>& VideoCategories()
{
    static const std::vector<VideoCategory> Table = {
        {vetAdjust,
         "Adjust",
         {{100, "Brightness"},
          {101, "Brightness Ex"},
          {102, "Contrast"},
          {103, "Gamma"},
          {104, "Equalize"},
          {107, "Autocontrast"},
          {108, "Autolevels"},
          {109, "Hue"},
          {110, "Saturation"},
          {112, "Temperature"}}},
        {vetSpecial,
         "Special",
         {{212, "Sepia"},
          {213, "Old Movie"},
          {215, "Glass Mosaic"},
          {222, "Puzzle"},
          {214, "Glass"},
          {221, "Snow"},
          {216, "Watercolor"},
          {217, "Pencil Sketch"},
          {218, "Glow"},
          {219, "Wind"},
          {220, "Gray Out"},
          {224, "TV Simulation"},
          {223, "Newsprint"},
          {226, "Film"},
          {225, "Timer"}}},
        {vetEffect,
         "Effect",
         {{200, "Blur"},
          {201, "Sharpen"},
          {202, "Mosaic"},
          {203, "Gaussian Blur"},
          {204, "Noise"},
          {205, "Diffuse"},
          {206, "Motion Blur"},
          {207, "Emboss"},
          {208, "Minimal"},
          {209, "Maximal"},
          {210, "Deinterlace"},
          {211, "Median"},
          {106, "Invert"},
          {113, "Colorize"},
          {105, "Grayscale"},
          {111, "Posterize"},
          {114, "Threshold"}}},
        {vetTransform,
         "Transform",
         {{300, "Flip"},
          {301, "Perspective"},
          {302, "Skew"},
          {303, "Shift"},
          {304, "Rotate"},
          {305, "Resample"},
          {306, "Zoom"},
          {307, "Mirror"},
          {308, "Twirl"},
          {313, "Ripple"},
          {312, "Wave"},
          {309, "Sphere"},
          {310, "Cylinder"}}},
        {vetDraw,
         "Draw",
         {{500, "Line"},
          {501, "Rectangle"},
          {502, "Invert Rectangle"},
          {503, "Ellipse"},
          {504, "Invert Ellipse"},
          {505, "Polyline"},
          {506, "Polygon"},
          {507, "Pie"},
          {508, "Simple Pie"},
          {509, "Sector"},
          {510, "Simple Sector"},
          {511, "Border"},
          {515, "Image"}}},
    };
    return Table;
}

// Includes vetText, which has no row of its own in the table: SetEffectsTypes adds its effects to
// Draw.
TVideoEffectsTypes AllVideoTypes()
{
    return {vetAdjust, vetSpecial, vetEffect, vetTransform, vetDraw, vetText};
}
} // namespace

TVideoEffectListView::TVideoEffectListView(TComponent* AOwner)
    : TDynamicListView(AOwner), FImage(std::make_unique<TspPngImage>())
{
    FImage->OnChange = TNotifyEvent(this, &TVideoEffectListView::OnPngImageChange);
    SetEffectsTypes(AllVideoTypes());
    ComPtr<ICorliths> Transforms;
    // Needs COM initialised on this thread. On failure FTransforms stays null and UpdateImage
    // produces no pictures, while the list can still be filled with captions.
    if (SUCCEEDED(CoCreateInstance(CLSID_Corliths, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&Transforms))))
        FTransforms = Transforms;
}

TVideoEffectListView::~TVideoEffectListView()
{
    // FImage is this class's first member and so the last one destroyed; a change notice from it
    // at that point would write to FImageVideoData, which is already gone.
    FImage->OnChange = nullptr;
    // The items render no more once the view's objects are gone.
    Items()->Clear();
}

void TVideoEffectListView::SetTransforms(ICorliths* Value)
{
    FTransforms = Value;
}

void TVideoEffectListView::SetImage(TGraphic* Value)
{
    // Rebuilding the overlay frame is left to FImage's OnChange, which leads to
    // UpdateVideoDataImage.
    FImage->Assign(Value);
}

void TVideoEffectListView::SetEffectsTypes(TVideoEffectsTypes Value)
{
    FEffectsTypes = Value;
    FCategories.clear();
    for (const VideoCategory& Entry : VideoCategories())
    {
        if (!Value.Contains(Entry.Type))
            continue;
        FCategories.emplace_back(Entry.Name);
        for (const auto& [Id, Name] : Entry.Effects)
            FCategories.back().effects.emplace_back(Name, Id);
    }
    // The text effects need both vetDraw and vetText; with vetDraw chosen, the last category is
    // Draw. They go in before its last entry, so the end of the list becomes Border 511, then 512,
    // 513, 514, and Image 515. Draw grows from 13 effects to 16.
    if (Value.Contains(vetDraw) && Value.Contains(vetText) && !FCategories.empty() &&
        !FCategories.back().effects.empty())
    {
        EffectsListType& Effects = FCategories.back().effects;
        // A copy, not a reference: pop_back destroys the element before it is appended again.
        const tagEffectInfoType Last = Effects.back();
        Effects.pop_back();
        Effects.emplace_back("Text", 512);
        Effects.emplace_back("Text In Rectangle", 513);
        Effects.emplace_back("Credits", 514);
        Effects.push_back(Last);
    }
}

void TVideoEffectListView::SetDrawEffectsColor(TColor Value)
{
    if (Value == FDrawEffectsColor)
        return;
    FDrawEffectsColor = Value;
    // Must be cleared before the loop, since UpdateImage reads the flag when it builds its script.
    // The first accepted script carries the new colour and sets the flag again, so the items after
    // it leave the settings out.
    FPaintSettingsSent = false;
    for (int i = 0; i < Items()->Count(); ++i)
        if (auto* Item = dynamic_cast<TVideoEffectListItem*>(Items()->Item(i)))
            Item->UpdateImage();
    Invalidate();
}

String TVideoEffectListView::GetCategoryName(long Category) const
{
    if (Category < 0 || Category >= GetCategoriesCount())
        return String();
    return FCategories[static_cast<std::size_t>(Category)].name;
}

int TVideoEffectListView::GetEffectsCount(long Category) const
{
    return VideoTable::EffectsCount(FCategories, Category);
}

String TVideoEffectListView::GetEffectName(long Category, long Index) const
{
    const tagEffectInfoType* Effect = VideoTable::Find(FCategories, Category, Index);
    return Effect ? Effect->name : String();
}

long TVideoEffectListView::GetEffectID(long Category, long Index) const
{
    const tagEffectInfoType* Effect = VideoTable::Find(FCategories, Category, Index);
    // An id of -1 stands for no such effect; an item given it shows the plain source frame, as
    // UpdateImage does for ids up to 0.
    return Effect ? Effect->id : -1;
}

void TVideoEffectListView::Fill(long Category)
{
    if (Category < 0)
        Category = -1;
    BeginUpdate();
    Items()->Clear();
    // The check is needed because GetEffectsCount treats an unknown category as all of them: with
    // five categories, Fill(5) would otherwise list every effect instead of none.
    if (VideoTable::Fillable(FCategories, Category))
        for (int i = 0; i < GetEffectsCount(Category); ++i)
            AddItem(GetEffectName(Category, i), GetEffectID(Category, i));
    if (Items()->Count() > 0)
    {
        Items()->Item(0)->SetSelected(true);
        Items()->Item(0)->SetFocused(true);
    }
    EndUpdate();
}

TVideoEffectListItem* TVideoEffectListView::AddItem(const String& Caption, long EffectID)
{
    // A derived view may create another item class in CreateListItem; the cast then yields null
    // and the caller gets no item to set up.
    auto* Item = dynamic_cast<TVideoEffectListItem*>(Items()->Add());
    if (!Item)
        return nullptr;
    Item->SetCaption(Caption);
    Item->SetEffectID(EffectID);
    Item->SetStartProgress(GetStartProgress(EffectID));
    Item->SetDefaultProgress(GetDefaultProgress(EffectID));
    return Item;
}

double TVideoEffectListView::GetStartProgress(long EffectID)
{
    // Picks the progress at which an effect shows well as a still, read as time x 100: 1.0 is time
    // 100, 0.5 for "Credits" is 50. Of the table's ids, 300 to 306 and 313 fall through to 0.4, as
    // does an id the table does not have.
    if ((EffectID >= 100 && EffectID <= 114) || (EffectID >= 200 && EffectID <= 226) ||
        (EffectID >= 307 && EffectID <= 310) || EffectID == 312 || (EffectID >= 500 && EffectID <= 513) ||
        EffectID == 515)
        return 1.0;
    if (EffectID == 514)
        return 0.5;
    return 0.4;
}

double TVideoEffectListView::GetDefaultProgress(long EffectID)
{
    // Goes through the virtual GetStartProgress, so overriding that one changes both values.
    return GetStartProgress(EffectID);
}

TListItem* TVideoEffectListView::CreateListItem()
{
    return new TVideoEffectListItem(Items());
}

void TVideoEffectListView::LargeImagesChange(TObject* /*Sender*/)
{
    // Dropped first, so that a missing list, an empty one or a failed conversion leaves no
    // outdated source; UpdateImage then renders nothing.
    FSourceVideoData = nullptr;
    TCustomImageList* Images = LargeImages();
    if (!Images || Images->Count() < 1)
        return;
    TBitmap Picture;
    if (!Images->GetBitmap(0, &Picture))
        return;
    ComPtr<IUnknown> Frame;
    if (VS3::BitmapToVideoData(&Picture, &Frame, true, false))
        FSourceVideoData = Frame;
}

void TVideoEffectListView::OnPngImageChange(TObject* /*Sender*/)
{
    UpdateVideoDataImage();
}

bool TVideoEffectListView::UpdateVideoDataImage()
{
    // Cleared before the checks, so an emptied or unreadable picture also removes the old overlay,
    // and effect 515 is left out of the script.
    FImageVideoData = nullptr;
    if (FImage->Empty())
        return false;
    ComPtr<IUnknown> Frame;
    // Top row first and with the alpha channel kept, so the overlay's transparency reaches the
    // frame.
    if (!PngImageToVideoData(FImage.get(), &Frame, false, true))
        return false;
    FImageVideoData = Frame;
    return true;
}

bool TVideoEffectListView::PngImageToVideoData(TspPngImage* Picture, IUnknown** Frame, bool BottomUp, bool KeepAlpha)
{
    if (!Picture || Picture->Width() <= 0 || Picture->Height() <= 0)
        return false;
    // Goes through an encoded copy in memory, which GDI+ decodes to pixels with alpha. The stream
    // is declared before the bitmap and therefore outlives it.
    TMemoryStream Stream;
    Picture->SaveToStream(&Stream);
    std::unique_ptr<Gdiplus::Bitmap> Decoded(
        Gdiplus::Bitmap::FromMemory(Stream.Memory(), static_cast<std::size_t>(Stream.Size())));
    // FromMemory can hand back an object whose decoding failed, so the status is checked as well
    // as the pointer.
    if (!Decoded || Decoded->GetLastStatus() != Gdiplus::Ok)
        return false;
    const int W = static_cast<int>(Decoded->GetWidth()), H = static_cast<int>(Decoded->GetHeight());
    Gdiplus::Rect Whole(0, 0, W, H);
    Gdiplus::BitmapData Data{};
    if (Decoded->LockBits(&Whole, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &Data) != Gdiplus::Ok)
        return false;
    bool Result = false;
    if (Data.Scan0)
    {
        // The cast comes first so that the product is computed as size_t: 30000 x 20000 x 4 would
        // overflow an int.
        std::vector<BYTE> Pixels(static_cast<std::size_t>(W) * H * 4);
        // Copied row by row because a locked row may be longer than its pixels, and Stride is
        // negative for a bottom-up bitmap, hence the signed offset. With a width of 3, row 2 lands
        // at byte 2 x 3 x 4 = 24 of the packed buffer.
        for (int y = 0; y < H; ++y)
            std::memcpy(&Pixels[static_cast<std::size_t>(y) * W * 4],
                        static_cast<const BYTE*>(Data.Scan0) + static_cast<std::ptrdiff_t>(y) * Data.Stride,
                        static_cast<std::size_t>(W) * 4);
        // Pixels lie in memory as blue, green, red, alpha, so the alpha bytes are at 3, 7, 11 and
        // so on; 255 makes them opaque.
        if (!KeepAlpha)
            for (std::size_t i = 3; i < Pixels.size(); i += 4)
                Pixels[i] = 255;
        Result = VS3::ByteArrayToVideoData(Pixels.data(), W, H, Frame, BottomUp);
    }
    // The outcome is kept in Result instead of being returned above, so that a failed conversion
    // also unlocks the bitmap.
    Decoded->UnlockBits(&Data);
    return Result;
}

namespace Videoeffectlistview
{
// Sits in a namespace of its own, so other units can have a Register function without a clash when
// linking.
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TVideoEffectListView>("TVideoEffectListView")});
}
} // namespace Videoeffectlistview

#pragma once
// Catalogue of the video effects of the image-transform component: a fixed table of 71 effects in
// five categories (EffectsTypes chooses the categories), filled into the list by category or all at
// once. Every item shows its effect applied to the first image of LargeImages, rendered by the
// view's one image-transform object and animated while hovered (TVideoEffectListItem).

#include "catalogue/EffectTable.h"
#include "catalogue/TDynamicListView.h"
#include "com/ComPtr.h"
#include "skin/TspPngImage.h"
#include "vcl/System.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ICorliths;
class TVideoEffectListItem;

namespace Videoeffectlistview
{
struct tagEffectInfoType
{
    tagEffectInfoType(const String& AName, long AId) : id(AId), name(AName) {}
    long id;
    String name;
};
using EffectsListType = std::vector<tagEffectInfoType>;

struct tagCategoryInfoType
{
    explicit tagCategoryInfoType(const String& AName, const EffectsListType* AEffects = nullptr) : name(AName)
    {
        if (AEffects)
            for (const tagEffectInfoType& Effect : *AEffects)
                effects.push_back(Effect);
    }
    String name;
    EffectsListType effects;
};
using CategoryListType = std::vector<tagCategoryInfoType>;
} // namespace Videoeffectlistview

enum tagVideoEffectsType : std::uint8_t
{
    vetAdjust = 0,
    vetSpecial = 1,
    vetEffect = 2,
    vetTransform = 3,
    vetDraw = 4,
    vetText = 5,
};
using TVideoEffectsTypes = EffectTypesSet<tagVideoEffectsType, 5>;

class TVideoEffectListView : public TDynamicListView
{
public:
    explicit TVideoEffectListView(TComponent* AOwner);
    ~TVideoEffectListView() override;

    // The overlay picture of the "Image" effect (copied in).
    TspPngImage* Image() const { return FImage.get(); }
    void SetImage(TGraphic* Value);
    TVideoEffectsTypes EffectsTypes() const { return FEffectsTypes; }
    // Rebuilds the category table; the items stay until the next Fill.
    void SetEffectsTypes(TVideoEffectsTypes Value);
    TColor DrawEffectsColor() const { return FDrawEffectsColor; }
    // A new colour re-renders every preview (the paint settings go with the next script).
    void SetDrawEffectsColor(TColor Value);

    int GetCategoriesCount() const { return static_cast<int>(FCategories.size()); }
    String GetCategoryName(long Category) const;
    // The effects of the category, or of all categories for any other value.
    int GetEffectsCount(long Category) const;
    String GetEffectName(long Category, long Index) const;
    long GetEffectID(long Category, long Index) const;
    // The items of one category (negative: all); a category beyond the table fills nothing. The
    // first item becomes selected and focused.
    void Fill(long Category);
    TVideoEffectListItem* AddItem(const String& Caption, long EffectID);
    virtual double GetStartProgress(long EffectID);
    virtual double GetDefaultProgress(long EffectID);

    // Rebuilds the source picture from image 0 of LargeImages (no item is re-rendered).
    void LargeImagesChange(TObject* Sender) override;
    void OnPngImageChange(TObject* Sender);
    bool UpdateVideoDataImage();
    // A PNG picture as a BGRA frame (top row first unless BottomUp; alpha 255 unless KeepAlpha).
    static bool PngImageToVideoData(TspPngImage* Picture, IUnknown** Frame, bool BottomUp, bool KeepAlpha);

    // What the items' rendering reads.
    ICorliths* Transforms() const { return FTransforms.Get(); }
    IUnknown* SourceVideoData() const { return FSourceVideoData.Get(); }
    IUnknown* ImageVideoData() const { return FImageVideoData.Get(); }
    bool PaintSettingsSent() const { return FPaintSettingsSent; }
    void SetPaintSettingsSent(bool Value) { FPaintSettingsSent = Value; }
    // Replaces the image-transform object (tests give a recording one; null: no previews).
    void SetTransforms(ICorliths* Value);

protected:
    TListItem* CreateListItem() override;

private:
    std::unique_ptr<TspPngImage> FImage;
    TVideoEffectsTypes FEffectsTypes;
    Videoeffectlistview::CategoryListType FCategories;
    ComPtr<ICorliths> FTransforms;
    ComPtr<IUnknown> FImageVideoData;
    ComPtr<IUnknown> FSourceVideoData;
    bool FPaintSettingsSent = false;
    TColor FDrawEffectsColor = 8404992;
};

namespace Videoeffectlistview
{
void Register();
}

#pragma once
// Catalogue of audio effects: a fixed table of 17 effects (ids 900-916) in five categories
// (EffectsTypes chooses the categories), filled into the list by category or all at once. Each
// item's icon is image id - 900 of the large image list; no preview, no animation.

#include "catalogue/EffectTable.h"
#include "catalogue/TStaticListView.h"
#include "vcl/System.h"

#include <cstdint>
#include <vector>

namespace Audioeffectlistview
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

void Register();
} // namespace Audioeffectlistview

enum tagAudioEffectsType : std::uint8_t
{
    aetAmplitude = 0,
    aetDelay = 1,
    aetTimePitch = 2,
    aetInvert = 3,
    aetFilters = 4,
};
using TAudioEffectsTypes = EffectTypesSet<tagAudioEffectsType, 4>;

class TAudioEffectListView : public TStaticListView
{
public:
    explicit TAudioEffectListView(TComponent* AOwner);

    TAudioEffectsTypes EffectsTypes() const { return FEffectsTypes; }
    void SetEffectsTypes(TAudioEffectsTypes Value);

    int GetCategoriesCount() const { return static_cast<int>(FCategories.size()); }
    String GetCategoryName(long Category) const;
    int GetEffectsCount(long Category) const;
    String GetEffectName(long Category, long Index) const;
    long GetEffectID(long Category, long Index) const;
    // A category beyond the table fills nothing.
    void Fill(long Category);

protected:
    TListItem* CreateListItem() override;

private:
    TAudioEffectsTypes FEffectsTypes;
    Audioeffectlistview::CategoryListType FCategories;
};

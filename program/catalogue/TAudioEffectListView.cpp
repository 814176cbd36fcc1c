/*
 * Keeps the built-in table of audio effects and copies the chosen categories of it into the view's
 * own list, from which the name, id and count queries and Fill read. A category index is therefore
 * a position among the chosen categories, not a value of the type enum. SetEffectsTypes rebuilds
 * that list but leaves the list items alone, so a change shows only after Fill is called again.
 */
#include "catalogue/TAudioEffectListView.h"

#include "catalogue/TAudioEffectListItem.h"

#include "vcl/ComponentClasses.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TListItems.h"

using namespace Audioeffectlistview;

namespace
{
using AudioTable = EffectTable<tagCategoryInfoType>;

struct AudioCategory
{
    tagAudioEffectsType Type;
    const char* Name;
    std::vector<std::pair<long, const char*>> Effects;
};

const std::vector<AudioCategory>& AudioCategories()
{
    // Built once, on the first call, and shared by every view. The order here fixes the category
    // and effect indices. Ids do not follow from an index: index 1 of Amplitude is 904.
    static const std::vector<AudioCategory> Table = {
        {aetAmplitude,
         "Amplitude",
         {{900, "Amplify"},
          {904, "Compressor"},
          {905, "Expander"},
          {908, "Fade"},
          {911, "Normalize"},
          {914, "Silence"},
          {916, "Vibrato"}}},
        {aetDelay,
         "Delay effects",
         {{902, "Flanger"}, {903, "Chorus"}, {906, "Delay"}, {907, "Phaser"}, {913, "Reverb"}}},
        {aetTimePitch, "Time/Pitch", {{912, "Pitch shift"}, {915, "Time stretch"}}},
        {aetInvert, "Invert", {{909, "Invert"}}},
        {aetFilters, "Filters", {{901, "Band filter"}, {910, "Noise remover"}}},
    };
    return Table;
}
} // namespace

TAudioEffectListView::TAudioEffectListView(TComponent* AOwner) : TStaticListView(AOwner)
{
    SetEffectsTypes({aetAmplitude, aetDelay, aetTimePitch, aetInvert, aetFilters});
}

void TAudioEffectListView::SetEffectsTypes(TAudioEffectsTypes Value)
{
    FEffectsTypes = Value;
    // Emptied first, so that a second call replaces the categories instead of adding to them. With
    // only aetDelay and aetFilters chosen, Filters gets index 1 although its enum value is 4.
    FCategories.clear();
    for (const AudioCategory& Entry : AudioCategories())
    {
        if (!Value.Contains(Entry.Type))
            continue;
        FCategories.emplace_back(Entry.Name);
        for (const auto& [Id, Name] : Entry.Effects)
            FCategories.back().effects.emplace_back(Name, Id);
    }
}

String TAudioEffectListView::GetCategoryName(long Category) const
{
    // The range is checked before the cast below, which would turn a negative index into a huge
    // one.
    if (Category < 0 || Category >= GetCategoriesCount())
        return String();
    return FCategories[static_cast<std::size_t>(Category)].name;
}

int TAudioEffectListView::GetEffectsCount(long Category) const
{
    return AudioTable::EffectsCount(FCategories, Category);
}

String TAudioEffectListView::GetEffectName(long Category, long Index) const
{
    const tagEffectInfoType* Effect = AudioTable::Find(FCategories, Category, Index);
    return Effect ? Effect->name : String();
}

long TAudioEffectListView::GetEffectID(long Category, long Index) const
{
    const tagEffectInfoType* Effect = AudioTable::Find(FCategories, Category, Index);
    // An unknown effect gives -1, the same value an item holds before it is given an id.
    return Effect ? Effect->id : -1;
}

void TAudioEffectListView::Fill(long Category)
{
    // Every negative category becomes -1, so the table helpers meet a single negative value.
    if (Category < 0)
        Category = -1;
    BeginUpdate();
    Items()->Clear();
    // The list is already cleared here, so a category that cannot be filled leaves it empty.
    if (AudioTable::Fillable(FCategories, Category))
        for (int i = 0; i < GetEffectsCount(Category); ++i)
            if (auto* Item = dynamic_cast<TAudioEffectListItem*>(Items()->Add()))
            {
                Item->SetCaption(GetEffectName(Category, i));
                Item->SetEffectID(GetEffectID(Category, i));
            }
    // An empty list has no item 0 to select.
    if (Items()->Count() > 0)
    {
        Items()->Item(0)->SetSelected(true);
        Items()->Item(0)->SetFocused(true);
    }
    EndUpdate();
}

TListItem* TAudioEffectListView::CreateListItem()
{
    // Fill casts to this type; an item of another type would get neither caption nor id.
    return new TAudioEffectListItem(Items());
}

namespace Audioeffectlistview
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TAudioEffectListView>("TAudioEffectListView")});
}
} // namespace Audioeffectlistview

#pragma once
// The lookups both effect catalogues make in their category tables (a vector of categories, each
// with a name and a vector of effects with an id and a name): counts, and an effect by category and
// index, or by a global index across the categories when the category is negative.

#include <initializer_list>
#include <vector>

template <class TCategory>
struct EffectTable
{
    using TEffect = typename decltype(TCategory::effects)::value_type;

    // The effects of the category when it is in the table, else of all categories together.
    static int EffectsCount(const std::vector<TCategory>& Table, long Category)
    {
        if (Category >= 0 && Category < static_cast<long>(Table.size()))
            return static_cast<int>(Table[static_cast<std::size_t>(Category)].effects.size());
        int Total = 0;
        for (const TCategory& Entry : Table)
            Total += static_cast<int>(Entry.effects.size());
        return Total;
    }

    // The effect, or null when there is none at that place.
    static const TEffect* Find(const std::vector<TCategory>& Table, long Category, long Index)
    {
        if (Category < 0)
        {
            long Before = 0;
            for (std::size_t i = 0; i < Table.size(); ++i)
            {
                const long Count = static_cast<long>(Table[i].effects.size());
                if (Before + Count > Index)
                {
                    Category = static_cast<long>(i);
                    Index -= Before;
                    break;
                }
                Before += Count;
            }
            if (Category < 0)
                return nullptr;
        }
        if (Category >= static_cast<long>(Table.size()) || Index < 0)
            return nullptr;
        const auto& Effects = Table[static_cast<std::size_t>(Category)].effects;
        if (Index >= static_cast<long>(Effects.size()))
            return nullptr;
        return &Effects[static_cast<std::size_t>(Index)];
    }

    // Whether Fill may fill the category: every negative one (all categories) or one of the table.
    // A category beyond the table fills nothing (its count is the grand total, but it has no
    // effects of its own).
    static bool Fillable(const std::vector<TCategory>& Table, long Category)
    {
        return Category < 0 || Category < static_cast<long>(Table.size());
    }
};

// A set of category values held in one byte (bit n = value n); values above Max are ignored.
template <class TEnum, int Max>
class EffectTypesSet
{
public:
    EffectTypesSet() = default;
    EffectTypesSet(std::initializer_list<TEnum> Items)
    {
        for (TEnum Item : Items)
            *this << Item;
    }
    EffectTypesSet& operator<<(TEnum Item)
    {
        const int Bit = static_cast<int>(Item);
        if (Bit >= 0 && Bit <= Max)
            FBits = static_cast<unsigned char>(FBits | (1u << Bit));
        return *this;
    }
    bool Contains(TEnum Item) const
    {
        const int Bit = static_cast<int>(Item);
        return Bit >= 0 && Bit <= Max && (FBits & (1u << Bit)) != 0;
    }
    bool operator==(const EffectTypesSet& Other) const { return FBits == Other.FBits; }
    unsigned char Bits() const { return FBits; }

private:
    unsigned char FBits = 0;
};

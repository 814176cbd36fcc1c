/*
 * Holds one node of an in-memory registry tree and finds its parts by names compared without ASCII
 * case. Sub-keys sit in a vector sorted by CompareNames, and lookup, creation and removal go
 * through the binary search in LowerBound. Values keep the order in which they were first stored,
 * with a hash index from folded name to position, so a change that adds or removes values must
 * update both containers. Nothing here locks or checks the length and depth limits, so callers
 * have to.
 */
#include "win/RegistryKey.h"

#include <algorithm>

namespace registry
{
namespace
{
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders names ignoring ASCII case; bytes of other characters compare as unsigned values.
int CompareNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
        const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With equal common parts the shorter name sorts first: "Soft" comes before "Software".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = FoldCase(c);
    return folded;
}
} // namespace

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNames(a, b) == 0;
}

RegistryKey::RegistryKey(std::string name) : FName(std::move(name)) {}

RegistryKey* RegistryKey::Find(const std::vector<std::string>& path)
{
    // Casting this to const selects the const overload; without it the call would recurse for
    // ever.
    return const_cast<RegistryKey*>(static_cast<const RegistryKey*>(this)->Find(path));
}

const RegistryKey* RegistryKey::Find(const std::vector<std::string>& path) const
{
    const RegistryKey* key = this;
    for (const auto& name : path)
    {
        key = key->FindSubKey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

std::size_t RegistryKey::LowerBound(std::string_view name) const
{
    // The binary search relies on FSubKeys being sorted by this same comparison. The result equals
    // the vector's size when every name sorts before the one sought, so callers check the index
    // before using it.
    auto it = std::lower_bound(
        FSubKeys.begin(), FSubKeys.end(), name,
        [](const std::unique_ptr<RegistryKey>& key, std::string_view n) { return CompareNames(key->FName, n) < 0; });
    return static_cast<std::size_t>(it - FSubKeys.begin());
}

RegistryKey* RegistryKey::FindSubKey(std::string_view name)
{
    return const_cast<RegistryKey*>(static_cast<const RegistryKey*>(this)->FindSubKey(name));
}

const RegistryKey* RegistryKey::FindSubKey(std::string_view name) const
{
    const std::size_t i = LowerBound(name);
    return i < FSubKeys.size() && SameName(FSubKeys[i]->FName, name) ? FSubKeys[i].get() : nullptr;
}

RegistryKey& RegistryKey::CreateSubKey(std::string_view name, bool* created)
{
    const std::size_t i = LowerBound(name);
    if (i < FSubKeys.size() && SameName(FSubKeys[i]->FName, name))
    {
        if (created)
            *created = false;
        return *FSubKeys[i];
    }
    if (created)
        *created = true;
    // Inserting at the lower bound keeps the order: between "Alpha" and "Gamma", "beta" gets index
    // 1. Later entries shift, but keys are held by pointer, so references to them stay valid.
    auto it = FSubKeys.insert(FSubKeys.begin() + static_cast<std::ptrdiff_t>(i),
                              std::make_unique<RegistryKey>(std::string(name)));
    return **it;
}

bool RegistryKey::RemoveSubKey(std::string_view name)
{
    const std::size_t i = LowerBound(name);
    if (i >= FSubKeys.size() || !SameName(FSubKeys[i]->FName, name))
        return false;
    FSubKeys.erase(FSubKeys.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

// The pointer returned leads into FValues, so a later SetValue, RemoveValue or Clear can leave it
// dangling.
const RegistryValue* RegistryKey::FindValue(std::string_view name) const
{
    const auto found = FValueIndex.find(Folded(name));
    return found == FValueIndex.end() ? nullptr : &FValues[found->second];
}

void RegistryKey::SetValue(std::string_view name, DWORD type, std::vector<BYTE> data)
{
    // The size before the push is the index the new value will get.
    const auto [found, added] = FValueIndex.try_emplace(Folded(name), FValues.size());
    if (added)
    {
        FValues.push_back(RegistryValue{std::string(name), type, std::move(data)});
        return;
    }
    RegistryValue& value = FValues[found->second];
    value.Type = type;
    value.Data = std::move(data);
}

bool RegistryKey::RemoveValue(std::string_view name)
{
    const auto found = FValueIndex.find(Folded(name));
    if (found == FValueIndex.end())
        return false;
    const std::size_t at = found->second;
    FValueIndex.erase(found);
    FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(at));
    // Values behind the gap moved down by one: after B is removed from A, B, C, the entry of C
    // must change from 2 to 1.
    for (std::size_t i = at; i < FValues.size(); ++i)
        FValueIndex[Folded(FValues[i].Name)] = i;
    return true;
}

void RegistryKey::Clear()
{
    FSubKeys.clear();
    FValues.clear();
    FValueIndex.clear();
}
} // namespace registry

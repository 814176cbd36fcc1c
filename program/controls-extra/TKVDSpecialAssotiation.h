#pragma once
// The keyword entries of the thumbnail browser's Association text: each gives the items of one
// kind (the Level Up item, any folder, a special folder, a kind of drive or network item) the
// ItemIcons picture at the entry's position. Files are matched by extension elsewhere.

#include "com/ShellFolder.h"
#include "vcl/System.h"

#include <memory>
#include <vector>

class TKVDFileFilters;
struct TKVDTBItem;

// One keyword entry.
struct stFileAssotiation
{
    stFileAssotiation() = default;
    ~stFileAssotiation();
    stFileAssotiation(const stFileAssotiation&) = delete;
    stFileAssotiation& operator=(const stFileAssotiation&) = delete;

    // -1 the Level Up item; -2 any folder; 1 a shell description id; 2 a shell special folder.
    int Kind = 0;
    // Kind 1: the description id.
    int Value = 0;
    // Kind 2: the special folder's absolute identifier, owned; null when the shell has none.
    LPITEMIDLIST ValuePIDL = nullptr;
    String Name;
    // The entry's position among all entries of the Association text.
    int IconIndex = 0;
};

class TKVDSpecialAssotiation
{
public:
    // One record per filter entry named by a keyword (compared exactly), in order; then the
    // filters keep only their entries with extensions.
    void BuildAssociations(TKVDFileFilters* Filters);
    // The first record matching a shell-icon item gives it its picture: Level Up by the name
    // "..", any folder, a description id the folder reports for the item, a special folder the
    // folder reports equal to the item. Without a folder only the first two can match.
    void ApplyAssociation(TKVDTBItem* Item, IShellFolder* Folder) const;

    int Count() const { return static_cast<int>(FItems.size()); }
    const stFileAssotiation* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).get(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<stFileAssotiation>> FItems;
};

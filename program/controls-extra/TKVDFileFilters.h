#pragma once
// The entries of a filter text "name|patterns|name|patterns...": which files the thumbnail
// browser lists (Filters), or which pictures its items get (Association).

#include "controls-extra/TKVDFileFilter.h"

#include <memory>
#include <vector>

class TKVDFileFilters
{
public:
    // The entries of the whole text (the list cleared first); a trailing name without its
    // patterns makes no entry.
    void ParseFilters(const String& Text);
    // The index of the last entry holding the extension, or -1.
    int FindExtension(const String& Extension) const;
    // Drops every entry without extensions.
    void RemoveEmptyFilters();

    int Count() const { return static_cast<int>(FItems.size()); }
    TKVDFileFilter* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).get(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TKVDFileFilter>> FItems;
};

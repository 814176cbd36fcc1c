#pragma once
// The 74 keywords an Association entry may be named by instead of listing extensions: position 0
// the Level Up item, 1-52 shell special folders (by their CSIDL), 53-72 shell description ids
// (id = position - 52; four positions are empty and can never be named), 73 any folder.

#include "vcl/System.h"

#include <array>

struct TKVDAssociationName
{
    const char* Keyword;
    // -1 Level Up, -2 any folder, 1 a description id, 2 a special folder.
    int Kind;
    // The CSIDL (kind 2) or the description id (kind 1).
    int Value;
};

extern const std::array<TKVDAssociationName, 74> AssociationNames;

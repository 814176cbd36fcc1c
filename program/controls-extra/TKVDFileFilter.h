#pragma once
// One entry of a filter text "name|patterns": its name and the extensions of its patterns, each
// with its leading dot (".jpg"; ".*" stands for all files).

#include "vcl/System.h"

#include <memory>

class TStringList;

class TKVDFileFilter
{
public:
    TKVDFileFilter();
    ~TKVDFileFilter();

    // Fills Name and Extensions from one entry text (both cleared first). Only the part of a
    // pattern from its last dot counts: "*.jpg;*.jpeg" gives ".jpg" and ".jpeg", "*.*" gives ".*".
    void ParseFilter(const String& Text);
    // Whether the extension is one of the entry's (case-insensitive).
    bool HasExtension(const String& Extension) const;

    String Name;
    std::unique_ptr<TStringList> Extensions;
};

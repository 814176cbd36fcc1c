#pragma once
// One cell of a list viewer: its selection and hover flags, its own hint and an untyped Data
// pointer for the viewer's owner (never read, owned or freed by the viewer or the item).

#include "vcl/Closure.h"
#include "vcl/System.h"
#include "vcl/TPersistent.h"

#include <cstdint>

class TKVDListItem;
class TKVDListViewer;

// Change notification of an item: the item, the change kind (0: selection), a pointer the viewer
// does not use and a pointer to the new value (0 or 1 as 32 bits for a selection).
using TKVDListItemChange = TClosure<void(TKVDListItem* Item, int Kind, void* Unused, void* Value)>;

class TKVDListItem : public TPersistent
{
public:
    TKVDListItem() = default;

    // Stores Value; when it differs from Selected, OnChange hears of it (kind 0).
    void SetSelected(bool Value);

    bool Selected = false;
    bool Hot = false;
    bool ShowHint = false;
    String Hint;
    int Index = 0;
    TKVDListViewer* Owner = nullptr;
    TKVDListItemChange OnChange;
    void* Data = nullptr;
};

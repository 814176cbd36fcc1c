/*
 * Ties the shell identifiers of a cell to the life of its record.
 */
#include "controls-extra/TKVDTBItem.h"

#include "win/IMalloc.h"

namespace
{
void FreeItemList(LPITEMIDLIST Pidl)
{
    if (!Pidl)
        return;
    LPMALLOC Malloc = nullptr;
    if (SHGetMalloc(&Malloc) == 0 && Malloc)
    {
        Malloc->Free(Pidl);
        Malloc->Release();
    }
}
} // namespace

TKVDTBItem::TKVDTBItem() = default;

TKVDTBItem::~TKVDTBItem()
{
    // One pointer held in both fields is freed by the second call alone.
    if (RelativePIDL != PIDL)
        FreeItemList(RelativePIDL);
    FreeItemList(PIDL);
}

#pragma once
// The thumbnail browser's record of one cell (the list item's Data): the item's identifiers,
// names, dates, size, icon and, for a picture, its thumbnail. Owned by the browser.

#include "gdi/GdiPlusImage.h"
#include "vcl/System.h"
#include "vcl/TDateTime.h"
#include "vcl/Types.h"
#include "win/ShellItemIds.h"

#include <cstdint>
#include <memory>
#include <optional>

struct TKVDTBItem
{
    TKVDTBItem();
    ~TKVDTBItem();
    TKVDTBItem(const TKVDTBItem&) = delete;
    TKVDTBItem& operator=(const TKVDTBItem&) = delete;

    // Absolute identifier, owned by the record.
    LPITEMIDLIST PIDL = nullptr;
    // Identifier relative to the listed folder, as its enumerator gave it (owned by the record
    // unless it is PIDL itself, as for the Level Up item).
    LPITEMIDLIST RelativePIDL = nullptr;
    std::uint8_t IsFolder = 0;
    // 1: IconIndex is in the system icon list; 0: an index into the browser's ItemIcons.
    std::uint8_t ShellIcon = 0;
    String Name;
    String TypeName;
    // Local times as text ("" when the shell gives none) and the times themselves, which the
    // date sorts compare.
    String CreateDate;
    String ChangeDate;
    std::optional<TDateTime> CreateTime;
    std::optional<TDateTime> ChangeTime;
    int IconIndex = 0;
    // The whole file size: recordings pass 2 GB.
    std::int64_t Size = 0;
    int ImageWidth = 0;
    int ImageHeight = 0;
    std::unique_ptr<Gdiplus::Image> Thumbnail;
    // Placement of the picture in the cell; left -1: not computed yet.
    TRect ThumbRect{-1, 0, 0, 0};
};

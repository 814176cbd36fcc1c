#pragma once
// Enumerations, message numbers and event types of the list view.

#include "vcl/ControlTypes.h"
#include "vcl/Set.h"
#include "vcl/Types.h"

class TObject;
class TListItem;
class TListColumn;

enum TViewStyle
{
    vsIcon,
    vsSmallIcon,
    vsList,
    vsReport
};

// What changed about an item (OnChanging / OnChange).
enum TItemChange
{
    ctText,
    ctImage,
    ctState
};

// The parts of an item DisplayRect gives.
enum TDisplayCode
{
    drBounds,
    drIcon,
    drLabel,
    drSelectBounds
};

enum TItemStateItem
{
    isNone,
    isCut,
    isDropHilited,
    isFocused,
    isSelected,
    isActivating
};
using TItemStates = Set<TItemStateItem, isNone, isActivating>;

// What a custom-draw handler is told about the item being drawn.
enum TCustomDrawStateItem
{
    cdsSelected,
    cdsGrayed,
    cdsDisabled,
    cdsChecked,
    cdsFocused,
    cdsDefault,
    cdsHot,
    cdsMarked,
    cdsIndeterminate
};
using TCustomDrawState = Set<TCustomDrawStateItem, cdsSelected, cdsIndeterminate>;

enum TCustomDrawTarget
{
    dtControl,
    dtItem,
    dtSubItem
};

enum TCustomDrawStage
{
    cdPrePaint,
    cdPostPaint,
    cdPreErase,
    cdPostErase
};

// Directions of GetNextItem.
enum TSearchDirection
{
    sdLeft,
    sdRight,
    sdAbove,
    sdBelow,
    sdAll
};

// List-view messages the control answers.
constexpr UINT LVM_FIRST = 0x1000;
// The window of the column header (report view), or null.
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;

using TLVSelectItemEvent = TClosure<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = TClosure<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent = TClosure<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVDeletedEvent = TClosure<void(TObject* Sender, TListItem* Item)>;
using TLVEditingEvent = TClosure<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = TClosure<void(TObject* Sender, TListItem* Item, String& S)>;
using TLVColumnClickEvent = TClosure<void(TObject* Sender, TListColumn* Column)>;
using TLVCustomDrawItemEvent =
    TClosure<void(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCustomDrawSubItemEvent =
    TClosure<void(TObject* Sender, TListItem* Item, int SubItem, TCustomDrawState State, bool& DefaultDraw)>;

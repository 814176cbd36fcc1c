/*
 * Declares the plain enumerations and event signatures that the standard controls share. The
 * enumerations are unscoped, so their members live in one common scope and need distinct names;
 * the short prefixes serve that. Events that pass a reference, such as ScrollPos or AllowChange,
 * let the handler hand a value back to the control that raised them.
 */
#pragma once
// Enumerations and event types of the standard controls: text alignment and layout, bevels,
// check states, button layouts, combo and list styles, orientations and scroll codes.

#include "vcl/ControlTypes.h"

class TCanvas;
class TWinControl;

// Centre is 2 and right is 1, the other way round from the DT_ and SS_ alignment values of Win32,
// so these have to be translated and not cast.
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

enum TTextLayout
{
    tlTop,
    tlCenter,
    tlBottom
};

enum TEllipsisPosition
{
    epNone,
    epPathEllipsis,
    epEndEllipsis,
    epWordEllipsis
};

enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};

enum TBevelShape
{
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};

// Shares the bs prefix with TBevelShape, so a new member must not repeat a name from there.
enum TBevelStyle
{
    bsLowered,
    bsRaised
};

// The values equal Win32's BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE.
enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};

enum TComboBoxStyle
{
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};

enum TListBoxStyle
{
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable
};

// The order matters: TOwnerDrawState uses the position as the bit number, and these positions
// match Win32's ODS_ flags.
enum TOwnerDrawStateItem
{
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    // The two reserved members hold bits 10 and 11, which keeps odComboBoxEdit at bit 12. That one
    // must also stay last, as it is the upper bound of the set.
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateItem, odSelected, odComboBoxEdit>;

using TDrawItemEvent = TClosure<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

enum TTrackBarOrientation
{
    trHorizontal,
    trVertical
};

enum TTickMark
{
    tmBottomRight,
    tmTopLeft,
    tmBoth
};

enum TTickStyle
{
    tsNone,
    tsAuto,
    tsManual
};

enum TProgressBarOrientation
{
    pbHorizontal,
    pbVertical
};

enum TScrollBarKind
{
    sbHorizontal,
    sbVertical
};

// The order follows Win32's SB_ scroll codes, from SB_LINEUP, 0, to SB_ENDSCROLL, 8.
enum TScrollCode
{
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

using TScrollEvent = TClosure<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

enum TUDAlignButton
{
    udLeft,
    udRight
};

enum TUDOrientation
{
    udHorizontal,
    udVertical
};

enum TUDBtnType
{
    btNext,
    btPrev
};

using TUDClickEvent = TClosure<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = TClosure<void(TObject* Sender, bool& AllowChange)>;

using TTabChangingEvent = TClosure<void(TObject* Sender, bool& AllowChange)>;

enum TGaugeKind
{
    gkText,
    gkHorizontalBar,
    gkVerticalBar,
    gkPie,
    gkNeedle
};

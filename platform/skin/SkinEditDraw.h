#pragma once
// What the skinned edits share: the box drawn from an edit-like record (normal or active
// picture, fitted by the record's corners) through an off-screen bitmap, and the text area the
// record's client rectangle leaves at the control's size.

#include "skin/TspSkinData.h"
#include "vcl/Types.h"

class TCanvas;
class TWinControl;
class TspDataSkinCustomControl;

namespace skin_ctl
{
// Draws the record's picture (ActiveRect when Active and it has one) at the size of Rect onto an
// off-screen bitmap filled with the colour behind the control, then onto the canvas. False when
// the record has no picture (the caller draws its plain look).
bool PaintEditBox(TCanvas* Canvas, const TWinControl* Control, const TspSkinData* SkinData,
                  const TspDataSkinCustomControl& Record, const RECT& ActiveRect, bool Active, const TRect& Rect);
// The record's client rectangle at a control size of Width x Height; Fallback when the record
// gives none.
TRect RecordClientArea(const TspDataSkinCustomControl& Record, int Width, int Height, const TRect& Fallback);
// The height of an edit-like control with the record: that of its picture ("skinrect"); H is left
// alone without a record or a picture.
void EditHeightFromRecord(const TspDataSkinCustomControl* Record, int& H);
} // namespace skin_ctl

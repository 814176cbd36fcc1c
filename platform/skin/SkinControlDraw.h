#pragma once
// More drawing helpers of the skinned controls (beside SkinDraw.h): finding a record of a given
// kind in a skin, the picture a record draws from, a part of a picture fitted to a rectangle, and
// the nine-part picture of a record for controls whose base is a class-library control.

#include "skin/SkinDraw.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPicture.h"
#include "vcl/Types.h"
#include "win/WinTypes.h"

class TCanvas;
class TspDataSkinCustomControl;

namespace skin_ctl
{
// The picture a record draws from; null when the index names none or the skin is empty.
const TspSkinPicture* RecordPicture(const TspSkinData* SkinData, int PictureIndex);

// Fits part SrcRect of Picture into Dest (stretched, or tiled when Stretch is false) and blends it.
// Nothing is drawn for an empty source or destination.
void DrawPart(TCanvas* Canvas, const TspSkinPicture& Picture, const RECT& SrcRect, const TRect& Dest,
              bool Stretch = true);
// The picture of a record's element from SkinRect (its "skinrect" or another look of it with the
// same layout) fitted to Dest by the record's corners and stretch settings; a record without
// corner points has the part stretched over Dest.
void DrawControlImageFrom(TCanvas* Canvas, const TspDataSkinCustomControl& Record, const TspSkinPicture& Picture,
                          const RECT& SkinRect, const TRect& Dest);
} // namespace skin_ctl

#pragma once
// Drawing helpers of the skinned controls: finding a control's record in a skin, putting skin
// picture parts onto a canvas (blended by their alpha), and fonts from records.

#include "skin/SkinTypes.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPicture.h"
#include "vcl/Types.h"
#include "win/WinTypes.h"

class TCanvas;
class TFont;
class TspDataSkinCustomControl;

namespace skin_ctl
{
// A rectangle with an area.
inline bool IsNullRect(const RECT& R)
{
    return R.right <= R.left || R.bottom <= R.top;
}

// The record named Name of the skin, of kind T; null without a skin, with an empty skin, with no
// such record or with a record of another kind.
template <class T>
T* FindRecord(const TspSkinData* SkinData, const String& Name)
{
    if (!SkinData || SkinData->Empty())
        return nullptr;
    const int Index = SkinData->GetControlIndex(Name);
    return Index < 0 ? nullptr : dynamic_cast<T*>(SkinData->CtrlList(Index));
}

// The picture a record draws from; null when the index names none.
const TspSkinPicture* RecordPicture(const TspSkinData* SkinData, int PictureIndex);

// Blends a whole picture into Dest (stretched to it).
void DrawPicture(TCanvas* Canvas, const TspSkinPicture& Picture, const TRect& Dest);
// Fits part SrcRect of Picture into Dest (stretched, or tiled when Stretch is false) and blends it.
// Nothing is drawn for an empty source or destination.
void DrawPart(TCanvas* Canvas, const TspSkinPicture& Picture, const RECT& SrcRect, const TRect& Dest,
              bool Stretch = true);
// The whole control picture of a record fitted to Dest by the nine-part builder; a record without
// corner points has its picture stretched over Dest.
void DrawControlImage(TCanvas* Canvas, const TspDataSkinCustomControl& Record, const TspSkinPicture& Picture,
                      const TRect& Dest);
// The same, with another part of the picture in place of the record's "skinrect" (the active or
// pressed look of the same element), fitted with the record's corners and stretch settings.
void DrawControlImageFrom(TCanvas* Canvas, const TspDataSkinCustomControl& Record, const TspSkinPicture& Picture,
                          const RECT& SkinRect, const TRect& Dest);

// Sets a font from a record's font name, height, styles and colour.
void AssignRecordFont(TFont* Font, const String& Name, int Height, TspFontStyles Styles, int Color);
} // namespace skin_ctl

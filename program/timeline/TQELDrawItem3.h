#pragma once
// The base of everything the timeline editor draws inside its line container (a line, a group
// header, a clip): not a control but a plain object that renders itself into a private picture,
// rebuilt only when the item is marked dirty, and copies that picture onto the container's
// surface at every paint. Its owner hands it mouse input and asks it for hit tests; all position
// to pixel conversions go through the shared parameter record. Fields are the item's state as
// its owners read and write it directly.

#include "controls/TKVDAlignStyle.h"
#include "timeline/TQELTimeLineParam3.h"
#include "vcl/ControlTypes.h"
#include "vcl/System.h"
#include "vcl/TObject.h"
#include "vcl/Types.h"

#include <memory>

class TBitmap;
class TFont;
class TQELLine3;
class TspDataSkinControl;
class TspSkinData;
namespace Gdiplus
{
class Bitmap;
class Graphics;
} // namespace Gdiplus

class TQELDrawItem3;
using TQELTryChangeCursor = TQELTryChangeCursorEvent;

class TQELDrawItem3 : public TObject
{
public:
    TQELDrawItem3();
    ~TQELDrawItem3() override;

    // The shared record; the creator stores it before first use.
    TQELTimeLineParam3* Param = nullptr;
    bool Visible = true;
    // The picture is stale and is rebuilt by the next Draw.
    bool NeedRedraw = true;
    bool Selected = false;
    // A disabled item cannot become selected.
    bool Enabled = true;
    bool ShowHint = false;
    // Result of OnBeginDraw for the current paint: default drawing only when true.
    bool DrawAccepted = true;
    // Result of the last OnTryChangeCursor question: a press starts a drag only when true.
    bool CursorAccepted = false;
    // Scratch mark of an owner's layout pass.
    int LayoutMark = 0;
    std::unique_ptr<Gdiplus::Bitmap> PictureCache;
    // The rendered skin background at the current size (lines, groups and clips).
    std::unique_ptr<Gdiplus::Bitmap> BackgroundCache;
    // What the current press is doing; values per class.
    int MouseState = 0;
    int Height = 0;
    int Width = 0;
    // Position in the owner's list.
    int Index = -1;
    // Pixel of the ruler's view end (kept by clips).
    double ViewRightPx = 0;
    TKVDAlignStyle TLTextAlign = alsCenterCenter;
    // The full rectangle: container client coordinates for lines and groups, the line's time-area
    // coordinates for clips.
    TRect DrawRect{0, 0, 0, 0};
    // The visible part of DrawRect.
    TRect PaintRect{0, 0, 0, 0};
    String Caption;
    String Hint;
    std::unique_ptr<TFont> Font;
    // The owning line (clips).
    TQELLine3* Line = nullptr;
    // 0 line, 1 group header line, 2 clip.
    int ItemType = 0;
    // Asks the owner to repaint this item.
    TQELItemEvent OnRedraw;
    // Position of the item's record in the container's skin, -1 without one.
    int SkinIndex = -1;
    String SkinName;

    virtual int GetHeight();
    // Refreshes SkinIndex from SkinName (a section of another kind counts as none).
    virtual void GetSkinData();
    virtual void SetSkinName(const String& Value);
    virtual TFont* GetFont();
    virtual void SetSelected(bool Value);
    virtual void SetVisible(bool Value);
    virtual void SetEnabled(bool Value);
    virtual void SetFont(TFont* Value);
    virtual void SetShowHint(bool Value);
    virtual bool IsVisible();
    virtual int HitTest(TPoint Point, TQELDrawItem3* Item) = 0;
    // Recomputes pixel geometry after the visible time range changed.
    virtual void Zoom() = 0;
    virtual void SetDrawRect(TRect Rect, bool FromScreen);
    virtual int MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual int MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual int MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor,
                          bool& Accept) = 0;
    virtual bool DblClick(TPoint Point);
    virtual void RedrawMe();
    // Where the picture goes on the container's surface.
    virtual TRect GetRectForPaint() = 0;
    // The default drawing of the item into its picture.
    virtual void DrawItem(TBitmap* Bitmap, Gdiplus::Graphics* Graphics) = 0;
    // Fills Rect of the bitmap in Color (when DrawAccepted).
    virtual void DrawItemRect(TBitmap* Bitmap, TRect Rect, TColor Color);
    virtual void DrawInternalArea(TBitmap* Bitmap, Gdiplus::Graphics* Graphics, TRect Rect);
    // Runs after OnEndDraw even when a handler took the drawing over.
    virtual void DrawAfterEvent(TBitmap* Bitmap, Gdiplus::Graphics* Graphics);
    // The paint sequence: rebuild the picture when dirty, then copy it at GetRectForPaint.
    virtual void Draw(TBitmap* Target, Gdiplus::Graphics* Graphics);
    // Draws PictureCache at Rect's top-left corner at its own size.
    virtual void DrawBitmap(Gdiplus::Graphics* Graphics, TRect Rect);
    // The item's rectangle in the timeline control's coordinates.
    virtual TRect GetItemRect(bool Whole) = 0;

    void Redraw() { RedrawMe(); }
    void SetCaption(const String& Value);
    void SetTLTextAlign(TKVDAlignStyle Value);
    // A new bitmap of that size whose canvas font is GetFont().
    std::unique_ptr<TBitmap> CreateBitmap(int W, int H);

protected:
    // Whether a skin record may serve this kind of item.
    virtual bool IsSkinRecordOfKind(const TspDataSkinControl* Record) const;
    // The container's skin data, or null.
    TspSkinData* ContainerSkin() const;
    // The record at SkinIndex of kind T, or null.
    template <class T>
    T* SkinRecordAs() const;
    // Sets the container's cursor (the default one for crDefault).
    void SetContainerCursor(TCursor Cursor) const;
    // The container's client size (0 without a container).
    int ContainerWidth() const;
    int ContainerHeight() const;
};

#include "skin/SkinRecordLookup.h"

template <class T>
T* TQELDrawItem3::SkinRecordAs() const
{
    return skin_ctl::RecordAt<T>(ContainerSkin(), SkinIndex);
}

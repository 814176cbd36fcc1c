#pragma once
// One item of the graphic panel: a rectangle with a background picture or fill, an icon and a
// caption (which may carry the colour markup of TStringColor.h), described in the reference
// coordinates of the panel's design surface and turned into panel pixels with the scale factors
// and offset the panel hands it. Items live in the panel's TQELGraphicControls and report their
// changes through it. Painting and text (TQELGraphicControlPaint.cpp) use the GDI+ layer.

#include "controls/TQELGraphicControlRect.h"
#include "controls/TQELLink.h"
#include "gdi/GdiPlus.h"
#include "vcl/ControlTypes.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/Set.h"
#include "vcl/TCollectionItem.h"

#include <memory>
#include <vector>

class TChangeLink;
class TCustomImageList;
class TFont;
class TPicture;

enum TControlStatus
{
    ctsNormal = 0,
    ctsDisabled = 1,
    ctsSelected = 2,
    ctsHot = 3,
    ctsPressed = 4,
};
using TControlStatuses = Set<TControlStatus, ctsNormal, ctsPressed>;

class TQELGraphicControl : public TCollectionItem
{
public:
    explicit TQELGraphicControl(TCollection* Collection);
    ~TQELGraphicControl() override;

    // The item's rectangle in reference coordinates; the icon and caption rectangles relative
    // to its top-left corner (kept inside it).
    TQELGraphicControlRect* StartRect() const { return FStartRect.get(); }
    TQELGraphicControlRect* IconStartRect() const { return FIconStartRect.get(); }
    TQELGraphicControlRect* TextStartRect() const { return FTextStartRect.get(); }

    // Pictures take precedence over the image lists.
    TPicture* IconImage() const { return FIconImage.get(); }
    void SetIconImage(TPicture* Value);
    TPicture* BackgroundImage() const { return FBackgroundImage.get(); }
    void SetBackgroundImage(TPicture* Value);
    int IconImageIndex() const { return FIconImageIndex; }
    void SetIconImageIndex(int Value);
    int BackgroundImageIndex() const { return FBackgroundImageIndex; }
    void SetBackgroundImageIndex(int Value);
    TCustomImageList* IconImages() const { return FIconImages; }
    void SetIconImages(TCustomImageList* Value);
    TCustomImageList* BackgroundImages() const { return FBackgroundImages; }
    void SetBackgroundImages(TCustomImageList* Value);
    // The panel tells an item that an image list it uses is being destroyed: the item stops
    // using it without touching it.
    void RemoveImageList(TCustomImageList* List);

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    // Index 0 horizontal, 1 vertical.
    Gdiplus::StringAlignment StringHAlign() const { return FAlign[0]; }
    Gdiplus::StringAlignment StringVAlign() const { return FAlign[1]; }
    void SetAlign(int Index, Gdiplus::StringAlignment Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // clNone: no fill.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor IconColor() const { return FIconColor; }
    void SetIconColor(TColor Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    bool TextAntiAlias() const { return FTextAntiAlias; }
    void SetTextAntiAlias(bool Value);

    int Tag = 0;
    String Name;
    String Hint;
    bool ShowHint = false;

    TControlStatuses Statuses;

    // Scale factors and offset from reference coordinates to panel pixels; index 0 x, 1 y.
    double AspectX() const { return FAspect[0]; }
    double AspectY() const { return FAspect[1]; }
    void SetAspect(int Index, double Value);
    double OffsetX() const { return FOffset[0]; }
    double OffsetY() const { return FOffset[1]; }
    // Taken to the nearest whole pixel, halves upward.
    void SetOffset(int Index, double Value);
    const Gdiplus::RectF& ItemRect() const { return FItemRect; }
    const Gdiplus::RectF& IconRect() const { return FIconRect; }
    const Gdiplus::RectF& TextRect() const { return FTextRect; }
    // Recomputes the pixel rectangles and reports a change (of the whole collection with AllItems).
    void CalculateRects(bool AllItems);

    // Holds change reports back until EndUpdate (not counted).
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate() { FUpdating = false; }

    void GetFontParam(Gdiplus::StringFormat& Format, Gdiplus::Color& FontColor, String& Family, float& Size,
                      int& Style) const;
    void Paint(Gdiplus::Graphics* Graphics);
    void DrawText(Gdiplus::Graphics* Graphics, const String& Text, const Gdiplus::RectF& Rect);
    // Measures a caption (markup removed) in TextRect; false for an empty caption.
    bool NeedTextRect(Gdiplus::Graphics* Graphics, const String& Text, int* Lines, int* Characters,
                      Gdiplus::RectF& Bounds) const;

    void FreeItemsNotification(TQELLink* Link);
    void RemoveFreeItemsNotification(TQELLink* Link);

    void Assign(TPersistent* Source) override;

    // A platform colour as a GDI+ colour: the low three bytes, opaque (system colours are not
    // resolved).
    static Gdiplus::Color ToGdiColor(TColor Value);
    // A picture as a GDI+ bitmap (null without a graphic or when it cannot be decoded).
    static std::unique_ptr<Gdiplus::Bitmap> PictureToBitmap(TPicture* Picture);
    // An image list entry as a GDI+ bitmap (null for an index outside the list).
    static std::unique_ptr<Gdiplus::Bitmap> ImageListToBitmap(TCustomImageList* List, int Index);

private:
    void ReportChange(bool AllItems);
    void RectChange(TObject* Sender);
    void RectCanChange(TObject* Sender, TRect& Bounds, bool& Allow);
    void PropertyChange(TObject* Sender);
    void RebuildIcon();
    void RebuildBackground();

    std::unique_ptr<TQELGraphicControlRect> FStartRect;
    std::unique_ptr<TQELGraphicControlRect> FIconStartRect;
    std::unique_ptr<TQELGraphicControlRect> FTextStartRect;
    std::unique_ptr<TPicture> FIconImage;
    std::unique_ptr<TPicture> FBackgroundImage;
    int FIconImageIndex = -1;
    int FBackgroundImageIndex = -1;
    TCustomImageList* FIconImages = nullptr;
    TCustomImageList* FBackgroundImages = nullptr;
    String FCaption;
    std::unique_ptr<TFont> FFont;
    Gdiplus::StringAlignment FAlign[2] = {Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentCenter};
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBlack;
    TColor FIconColor = clNone;
    TCursor FCursor = crDefault;
    bool FTextAntiAlias = false;

    double FAspect[2] = {1.0, 1.0};
    double FOffset[2] = {0.0, 0.0};
    Gdiplus::RectF FItemRect;
    Gdiplus::RectF FIconRect;
    Gdiplus::RectF FTextRect;
    std::unique_ptr<Gdiplus::Bitmap> FIconBitmap;
    std::unique_ptr<Gdiplus::Bitmap> FBackgroundBitmap;
    std::unique_ptr<TChangeLink> FIconImagesLink;
    std::unique_ptr<TChangeLink> FBackgroundImagesLink;
    std::vector<TQELLink*> FLinks;
    bool FUpdating = false;
    // Set while an image list in use is being destroyed: its pictures are not read any more.
    TCustomImageList* FDestroyingList = nullptr;
};

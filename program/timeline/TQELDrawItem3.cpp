/*
 * Keeps the state of a timeline item and turns it into pixels. Changes of look go through
 * RedrawMe, which marks the picture stale and calls OnRedraw. The next Draw rebuilds PictureCache,
 * running the subclass's DrawItem between the owner's begin and end handlers, and copies it to the
 * surface. Param links the item to its container and those handlers; without it IsVisible is false
 * and Draw stops early.
 */
#include "timeline/TQELDrawItem3.h"

#include "controls/Drawfunction3.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinCustomControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "win/WindowMessages.h"

TQELDrawItem3::TQELDrawItem3() : Font(std::make_unique<TFont>()) {}

TQELDrawItem3::~TQELDrawItem3() = default;

int TQELDrawItem3::GetHeight()
{
    return Height;
}

bool TQELDrawItem3::IsSkinRecordOfKind(const TspDataSkinControl*) const
{
    return true;
}

TspSkinData* TQELDrawItem3::ContainerSkin() const
{
    return Param && Param->Container ? Param->Container->SkinData() : nullptr;
}

void TQELDrawItem3::GetSkinData()
{
    const int Old = SkinIndex;
    SkinIndex = skin_ctl::FindRecordIndex(
        ContainerSkin(), SkinName, [this](const TspDataSkinControl* Record) { return IsSkinRecordOfKind(Record); });
    // The cached background was rendered from the previous record, so another index makes it
    // useless.
    if (SkinIndex != Old)
        BackgroundCache.reset();
}

void TQELDrawItem3::SetSkinName(const String& Value)
{
    if (Value == SkinName)
        return;
    SkinName = Value;
    GetSkinData();
    RedrawMe();
}

TFont* TQELDrawItem3::GetFont()
{
    return Font.get();
}

void TQELDrawItem3::SetSelected(bool Value)
{
    // A disabled item refuses selection but can still be deselected; that path ends below without
    // a repaint.
    if ((Value && !Enabled) || Selected == Value)
        return;
    BackgroundCache.reset();
    Selected = Value;
    if (!Enabled)
        return;
    RedrawMe();
    if (Value && Param && Param->SelectItemInContainer)
        Param->SelectItemInContainer(nullptr, this);
}

void TQELDrawItem3::SetVisible(bool Value)
{
    if (Value != Visible)
        Visible = Value;
    // The handler runs even when the value is unchanged, and it replaces the redraw request.
    if (Param && Param->SetVisibleItem)
        Param->SetVisibleItem(this);
    else
        RedrawMe();
}

void TQELDrawItem3::SetEnabled(bool Value)
{
    if (Value == Enabled)
        return;
    BackgroundCache.reset();
    Enabled = Value;
    RedrawMe();
}

void TQELDrawItem3::SetFont(TFont* Value)
{
    if (!Value || Value == Font.get())
        return;
    if (!Font)
        Font = std::make_unique<TFont>();
    // The settings are copied into the item's own font, so the caller keeps ownership of Value.
    Font->Assign(Value);
    RedrawMe();
}

void TQELDrawItem3::SetShowHint(bool Value)
{
    ShowHint = Value;
}

int TQELDrawItem3::ContainerWidth() const
{
    return Param && Param->Container ? Param->Container->ClientWidth() : 0;
}

int TQELDrawItem3::ContainerHeight() const
{
    return Param && Param->Container ? Param->Container->ClientHeight() : 0;
}

bool TQELDrawItem3::IsVisible()
{
    // Only negative edges are out: a rectangle whose bottom is 0 still counts as visible.
    if (!Visible || !Param || DrawRect.bottom < 0 || DrawRect.right < 0)
        return false;
    if (Param->Container && (DrawRect.top > ContainerHeight() || DrawRect.left > ContainerWidth()))
        return false;
    return true;
}

void TQELDrawItem3::SetDrawRect(TRect Rect, bool)
{
    // Compared before Width and Height are overwritten. Moving a 100 by 20 item keeps its picture;
    // widening it to 120 forces a rebuild.
    if (Rect.Width() != Width || Rect.Height() != Height)
    {
        NeedRedraw = true;
        BackgroundCache.reset();
    }
    DrawRect = Rect;
    PaintRect = Rect;
    Height = Rect.Height();
    Width = Rect.Width();
}

bool TQELDrawItem3::DblClick(TPoint Point)
{
    // Right and bottom are exclusive: with left 10 and right 20, x from 10 to 19 hits. A hit
    // answers true even without a handler.
    if (Point.x < DrawRect.left || Point.x >= DrawRect.right || Point.y < DrawRect.top || Point.y >= DrawRect.bottom)
        return false;
    if (Param && Param->OnDblClick)
        Param->OnDblClick(Param->Owner, this, 0);
    return true;
}

void TQELDrawItem3::RedrawMe()
{
    // Set before the call, so a handler that paints at once already rebuilds the picture.
    NeedRedraw = true;
    if (OnRedraw)
        OnRedraw(this);
}

void TQELDrawItem3::DrawItemRect(TBitmap* Bitmap, TRect Rect, TColor Color)
{
    if (!DrawAccepted || !Bitmap)
        return;
    TCanvas* Canvas = Bitmap->Canvas();
    // The fill call takes no colour, so it is passed as the context's background colour and the
    // old one is restored afterwards.
    const COLORREF Old = SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(Color)));
    Drawfunction3::FillSolidRect(Canvas, Rect.left, Rect.top, Rect.right, Rect.bottom);
    SetBkColor(Canvas->Handle(), Old);
}

void TQELDrawItem3::DrawInternalArea(TBitmap*, Gdiplus::Graphics*, TRect) {}

void TQELDrawItem3::DrawAfterEvent(TBitmap*, Gdiplus::Graphics*) {}

void TQELDrawItem3::Draw(TBitmap* Target, Gdiplus::Graphics* Graphics)
{
    if (!Target || !Graphics || !IsVisible())
        return;
    // Looked up again at each paint, so a changed record index drops the old background before
    // DrawItem runs.
    GetSkinData();
    const TRect R = GetRectForPaint();
    if (R.Width() < 0 || R.Height() < 0)
        return;
    if (NeedRedraw)
    {
        PictureCache.reset();
        std::unique_ptr<TBitmap> Picture = CreateBitmap(R.Width(), R.Height());
        {
            Gdiplus::Graphics PictureGraphics(Picture->Canvas()->Handle());
            // Reset for each rebuild, because the begin handler may clear it by reference.
            // DrawItem is called either way; DrawItemRect checks the flag itself.
            DrawAccepted = true;
            const TRect rc(0, 0, R.Width(), R.Height());
            if (Param && Param->OnBeginDraw)
                Param->OnBeginDraw(Param->Owner, this, Picture->Canvas(), rc, DrawAccepted);
            DrawItem(Picture.get(), &PictureGraphics);
            if (DrawAccepted && Param && Param->OnEndDraw)
                Param->OnEndDraw(Param->Owner, this, Picture->Canvas(), rc);
            DrawAfterEvent(Picture.get(), &PictureGraphics);
        }
        // The inner block has ended PictureGraphics by now, so its drawing has reached the bitmap
        // before the handle is copied.
        PictureCache.reset(Gdiplus::Bitmap::FromHBITMAP(Picture->Handle(), nullptr));
    }
    DrawBitmap(Graphics, R);
    NeedRedraw = false;
}

void TQELDrawItem3::DrawBitmap(Gdiplus::Graphics* Graphics, TRect Rect)
{
    // A picture that GDI+ could not create is skipped, leaving the surface as it was.
    if (Graphics && PictureCache && PictureCache->GetLastStatus() == Gdiplus::Ok)
        Graphics->DrawImage(PictureCache.get(), Rect.left, Rect.top);
}

void TQELDrawItem3::SetCaption(const String& Value)
{
    if (Value == Caption)
        return;
    Caption = Value;
    RedrawMe();
}

void TQELDrawItem3::SetTLTextAlign(TKVDAlignStyle Value)
{
    if (Value == TLTextAlign)
        return;
    TLTextAlign = Value;
    RedrawMe();
}

std::unique_ptr<TBitmap> TQELDrawItem3::CreateBitmap(int W, int H)
{
    auto Bitmap = std::make_unique<TBitmap>(W, H);
    // GetFont is virtual, so a subclass can supply another font for its picture.
    if (TFont* F = GetFont())
        Bitmap->Canvas()->SetFont(F);
    return Bitmap;
}

void TQELDrawItem3::SetContainerCursor(TCursor Cursor) const
{
    if (!Param || !Param->Container)
        return;
    Param->Container->SetCursor(Cursor);
}

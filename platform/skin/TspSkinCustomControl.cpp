/*
 * Paints a skinned control into a bitmap and keeps its size in step with the skin. Paint hands the
 * bitmap to PaintControlImage, which picks the skinned or the plain drawing, then blends the
 * result when asked and copies it to the canvas. The skinned drawing starts with FillBackground,
 * which asks a container parent for its picture through the same PaintControlImage, so nested
 * containers are drawn from the outside in. Sizes go through CalcSize, from SetBounds when a
 * caller sizes the control and from UpdateSkinSize when the skin or UseSkinSize changes, with
 * FSizing keeping the two from nesting.
 */
#include "skin/TspSkinCustomControl.h"

#include "gdi/DeviceContext.h"
#include "skin/SkinControlDraw.h"
#include "skin/SkinDraw.h"
#include "skin/SkinImage.h"
#include "skin/TspDataSkinCustomControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TWinControl.h"

#include <algorithm>

TspSkinCustomControl::TspSkinCustomControl(TComponent* AOwner)
    : TspSkinControl(AOwner), FDefaultFont(std::make_unique<TFont>())
{
    FDefaultFont->SetName("Tahoma");
    // A negative height counts the characters without internal leading: 11 pixels is 8 points at
    // 96 dpi (8 * 96 / 72 = 10.67).
    FDefaultFont->SetHeight(-11);
    FDefaultFont->SetColor(clBtnText);
}

TspSkinCustomControl::~TspSkinCustomControl() = default;

void TspSkinCustomControl::SetDefaultFont(TFont* Value)
{
    FDefaultFont->Assign(Value);
    Invalidate();
}

void TspSkinCustomControl::SetUseSkinFont(bool Value)
{
    FUseSkinFont = Value;
    Invalidate();
}

// Switching it off leaves the control at its present size, since UpdateSkinSize then returns at
// once.
void TspSkinCustomControl::SetUseSkinSize(bool Value)
{
    FUseSkinSize = Value;
    UpdateSkinSize();
}

void TspSkinCustomControl::SetAlphaBlend(bool Value)
{
    FAlphaBlend = Value;
    Invalidate();
}

void TspSkinCustomControl::SetAlphaBlendValue(int Value)
{
    // The mixing in Paint relies on this range: outside it the weights could carry a result past
    // one byte.
    FAlphaBlendValue = std::clamp(Value, 0, 255);
    Invalidate();
}

bool TspSkinCustomControl::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TspDataSkinCustomControl*>(Record) != nullptr;
}

void TspSkinCustomControl::CalcSize(int& W, int& H)
{
    const auto* Record = SkinRecordAs<TspDataSkinCustomControl>();
    if (!Record || skin_draw::IsEmptyRect(Record->SkinRect))
        return;
    if (!HasCornerPoints(*Record))
    {
        W = skin_draw::RectWidth(Record->SkinRect);
        H = skin_draw::RectHeight(Record->SkinRect);
    }
}

// While UseSkinSize is set, a caller's width and height are a proposal that CalcSize may replace.
// During UpdateSkinSize the size is already worked out and passes through.
void TspSkinCustomControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (FUseSkinSize && !FSizing)
        CalcSize(AWidth, AHeight);
    TspSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TspSkinCustomControl::UpdateSkinSize()
{
    if (!FUseSkinSize || FSizing)
        return;
    int W = Width(), H = Height();
    CalcSize(W, H);
    if (W != Width() || H != Height())
    {
        // The flag lets a SetBounds or UpdateSkinSize that arrives during this call pass without
        // working out the size again. The base method is named outright, so overrides in derived
        // classes do not run here.
        FSizing = true;
        TspSkinControl::SetBounds(Left(), Top(), W, H);
        FSizing = false;
    }
}

void TspSkinCustomControl::ChangeSkinData()
{
    TspSkinControl::ChangeSkinData();
    if (!ComponentState().Contains(csDestroying))
        UpdateSkinSize();
}

TColor TspSkinCustomControl::ParentBackground() const
{
    // On a skinned container the skin's face colour is what its client picture shows.
    if (const auto* Container = dynamic_cast<const TspSkinCustomControl*>(Parent()); Container && Container->Skinned())
        return static_cast<TColor>(Container->SkinData()->SkinColors().cBtnFace);
    if (Parent())
        return Parent()->Color();
    return Color();
}

// Climbs the parent chain through containers of the plain look until one is skinned or the chain
// ends. A container whose plain look has a face of its own is judged by its Color, like other
// windows.
bool TspSkinCustomControl::ShowsSkinFace(const TWinControl* Window, const TspSkinData* Skin)
{
    if (!Window || !Skin)
        return false;
    if (const auto* Container = dynamic_cast<const TspSkinCustomControl*>(Window))
    {
        if (Container->Skinned())
            return true;
        // A container of the plain look may show what lies behind it in turn.
        if (Container->PlainLookShowsParent())
            return ShowsSkinFace(Container->Parent(), Skin);
    }
    return Window->Color() == static_cast<TColor>(Skin->SkinColors().cBtnFace);
}

void TspSkinCustomControl::ApplyPlainCaptionFont(TCanvas* Canvas) const
{
    Canvas->SetFont(DefaultFont());
    // ShowsSkinFace is false without skin data, so SkinData() is not null inside. The colour is
    // set after SetFont, which would replace it.
    if (ShowsSkinFace(Parent(), SkinData()))
        Canvas->Font()->SetColor(static_cast<TColor>(SkinData()->SkinColors().cBtnText));
}

void TspSkinCustomControl::FillBackground(TBitmap* B)
{
    B->Canvas()->Brush()->SetColor(ParentBackground());
    B->Canvas()->Brush()->SetStyle(bsSolid);
    B->Canvas()->FillRect(TRect(0, 0, B->Width(), B->Height()));
    TWinControl* P = Parent();
    if (!P || P->Width() <= 0 || P->Height() <= 0)
        return;
    if (auto* Container = dynamic_cast<TspSkinCustomControl*>(P))
    {
        // A skinned container: the part of its picture under this control.
        TBitmap Back(Container->Width(), Container->Height());
        // The container's picture may itself begin with FillBackground, which repeats this step
        // one parent further up.
        Container->PaintControlImage(&Back);
        B->Canvas()->CopyRect(TRect(0, 0, B->Width(), B->Height()), Back.Canvas(),
                              TRect(Left(), Top(), Left() + B->Width(), Top() + B->Height()));
    }
    // Other parents show their colour in their client area (filled above); their frame, if any,
    // lies outside it.
    HDC DC = B->Canvas()->Handle();
    const TPoint Offset = P->ClientOffset();
    POINT Old{};
    // With ClientOffset (2, 2) and the control at (10, 20) the origin is (-12, -22), so what is
    // drawn at (12, 22) lands on the bitmap's (0, 0). The old origin is put back below because
    // callers go on drawing on this bitmap.
    SetViewportOrgEx(DC, -(Offset.x + Left()), -(Offset.y + Top()), &Old);
    // The parent's window-less controls (pictures, labels) lie below every windowed one.
    P->PaintControls(DC, nullptr);
    SetViewportOrgEx(DC, Old.x, Old.y, nullptr);
}

void TspSkinCustomControl::PaintControlImage(TBitmap* B)
{
    if (Skinned())
        CreateControlSkinImage(B);
    else
        CreateControlDefaultImage(B);
}

bool TspSkinCustomControl::DrawSkinRectImage(TBitmap* B, const TspDataSkinCustomControl& Record, const RECT& SkinRect,
                                             int X, int Y, int W, int H)
{
    const TspSkinData* Skin = SkinData();
    const TspSkinPicture* Picture = Skin ? Skin->Picture(Record.PictureIndex) : nullptr;
    if (!Picture || skin_draw::IsEmptyRect(SkinRect) || W <= 0 || H <= 0)
        return false;
    const TRect Dest(X, Y, X + W, Y + H);
    if (HasCornerPoints(Record))
    {
        skin_ctl::DrawControlImageFrom(B->Canvas(), Record, *Picture, SkinRect, Dest);
        return true;
    }
    // Without corner points the element is copied as it is at the top left, not stretched.
    TspSkinPicture Image;
    Image.SetSize(W, H);
    // The target part keeps the element's own size: a 20 x 10 element in a 50 x 30 control goes to
    // (0, 0)-(20, 10) of the image.
    FitSkinPicturePart(Image, RECT{0, 0, skin_draw::RectWidth(SkinRect), skin_draw::RectHeight(SkinRect)}, *Picture,
                       SkinRect, false, false);
    skin_draw::DrawPicture(B->Canvas(), Dest, Image);
    return true;
}

void TspSkinCustomControl::ApplyCaptionFont(TCanvas* Canvas, const String& Name, int Height, TspFontStyles Style,
                                            int Color)
{
    if (Skinned() && FUseSkinFont)
        skin_draw::AssignSkinFont(Canvas->Font(), Name, Height, Style, Color);
    else
        Canvas->SetFont(FDefaultFont.get());
}

void TspSkinCustomControl::CreateControlDefaultImage(TBitmap* B)
{
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->FillRect(TRect(0, 0, B->Width(), B->Height()));
}

void TspSkinCustomControl::CreateControlSkinImage(TBitmap* B)
{
    // This fills the whole bitmap, so it must come before the skin picture; it is also all that
    // shows when the record has no picture.
    FillBackground(B);
    if (const auto* Record = SkinRecordAs<TspDataSkinCustomControl>())
        DrawSkinRectImage(B, *Record, Record->SkinRect, 0, 0, B->Width(), B->Height());
}

void TspSkinCustomControl::Paint()
{
    if (Width() <= 0 || Height() <= 0)
        return;
    TBitmap B(Width(), Height());
    PaintControlImage(&B);
    // At 255 the blend would give the picture back unchanged, so the second bitmap is spared.
    if (FAlphaBlend && FAlphaBlendValue < 255)
    {
        // The control's picture mixed over what lies behind it.
        TBitmap Back(Width(), Height());
        FillBackground(&Back);
        const int A = FAlphaBlendValue;
        for (int Y = 0; Y < Height(); ++Y)
        {
            auto* Dst = static_cast<std::uint8_t*>(B.ScanLine(Y));
            const auto* Src = static_cast<const std::uint8_t*>(Back.ScanLine(Y));
            // Goes byte by byte, four to a pixel. With A = 128, a picture byte of 200 over a
            // background byte of 100 gives (200 * 128 + 100 * 127) / 255 = 150.
            for (int I = 0; I < Width() * 4; ++I)
                Dst[I] = static_cast<std::uint8_t>((Dst[I] * A + Src[I] * (255 - A)) / 255);
        }
    }
    Canvas()->Draw(0, 0, &B);
}

void TspSkinCustomControl::CMMouseEnter(TMessage& Message)
{
    TspSkinControl::CMMouseEnter(Message);
    FMouseIn = true;
    if (FRepaintOnMouseOver)
        Invalidate();
}

void TspSkinCustomControl::CMMouseLeave(TMessage& Message)
{
    TspSkinControl::CMMouseLeave(Message);
    FMouseIn = false;
    if (FRepaintOnMouseOver)
        Invalidate();
}

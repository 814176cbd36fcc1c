/*
 * Wraps a device context and brings its pen, brush and font up to date lazily. Changing one of
 * these objects fires its OnChange, which just clears a bit in FState; the next drawing call names
 * the bits it needs to RequiredState, which obtains a context if necessary and reselects what is
 * stale. Drawing methods keep one order: Changing, RequiredState, the drawing itself, Changed.
 * FPenPos shadows the context's pen position, so the position survives a change of context.
 */
#include "vcl/TCanvas.h"

#include "gdi/Blit.h"
#include "gdi/DeviceContext.h"
#include "gdi/Shapes.h"
#include "gdi/Text.h"
#include "vcl/EInvalidOperation.h"
#include "vcl/TGraphic.h"

#include <vector>

namespace
{
// Gathers the DT_ flags for the members of the set. An empty set gives 0, and tfLeft and tfTop add
// nothing because DT_LEFT and DT_TOP are 0 themselves.
UINT TextFormatFlags(TTextFormat Format)
{
    struct Flag
    {
        TTextFormats Item;
        UINT Value;
    };
    static constexpr Flag Flags[] = {
        {tfBottom, DT_BOTTOM},
        {tfCalcRect, DT_CALCRECT},
        {tfCenter, DT_CENTER},
        {tfEditControl, DT_EDITCONTROL},
        {tfEndEllipsis, DT_END_ELLIPSIS},
        {tfPathEllipsis, DT_PATH_ELLIPSIS},
        {tfExpandTabs, DT_EXPANDTABS},
        {tfLeft, DT_LEFT},
        {tfNoClip, DT_NOCLIP},
        {tfNoPrefix, DT_NOPREFIX},
        {tfRight, DT_RIGHT},
        {tfSingleLine, DT_SINGLELINE},
        {tfTop, DT_TOP},
        {tfVerticalCenter, DT_VCENTER},
        {tfWordBreak, DT_WORDBREAK},
        {tfWordEllipsis, DT_WORD_ELLIPSIS},
    };
    UINT Result = 0;
    for (const Flag& F : Flags)
        if (Format.Contains(F.Item))
            Result |= F.Value;
    return Result;
}

// Points_High is the last index, so 2 yields three points. A null pointer or -1 yields an empty
// vector, and the caller then passes a count of 0.
std::vector<POINT> ToPoints(const TPoint* Points, int Points_High)
{
    std::vector<POINT> Result;
    if (Points && Points_High >= 0)
        Result.assign(Points, Points + Points_High + 1);
    return Result;
}
} // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    FFont->OnChange = Bind(this, &TCanvas::FontChanged);
    FPen->OnChange = Bind(this, &TCanvas::PenChanged);
    FBrush->OnChange = Bind(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas()
{
    // This runs before the members are destroyed, so the context lets go of the pen, brush and
    // font before their handles are deleted.
    SetHandle(nullptr);
}

HDC TCanvas::Handle()
{
    RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
    return FHandle;
}

void TCanvas::SetHandle(HDC Value)
{
    if (Value == FHandle)
        return;
    if (FHandle)
    {
        // Leave the old context with stock objects, so it no longer holds ours.
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
    FHandle = Value;
    // Nothing of ours is selected in the new context, so all bits go. A bit is set only while
    // FHandle is not null.
    FState.Clear();
    if (FHandle)
    {
        FState << csHandleValid;
        // Carries the pen position over to the new context.
        MoveToEx(FHandle, FPenPos.x, FPenPos.y, nullptr);
    }
}

void TCanvas::RequiredState(TCanvasState ReqState)
{
    // Only stale parts cost a call: after a change of pen colour, a request for handle, pen and
    // brush leaves just csPenValid to be renewed.
    const TCanvasState Needed = ReqState - FState;
    if (Needed.Empty())
        return;
    if (Needed.Contains(csHandleValid))
    {
        CreateHandle();
        if (!FHandle)
            throw EInvalidOperation("Canvas does not allow drawing");
    }
    if (Needed.Contains(csFontValid))
    {
        SelectObject(FHandle, FFont->Handle());
        // The text colour lives in the context, not in the font object, so it is set along with
        // the font.
        SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
        FState << csFontValid;
    }
    if (Needed.Contains(csPenValid))
    {
        SelectObject(FHandle, FPen->Handle());
        FState << csPenValid;
    }
    if (Needed.Contains(csBrushValid))
    {
        SelectObject(FHandle, FBrush->Handle());
        SetBkColor(FHandle, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
        // Background colour and mode follow the brush: text gets a filled background with a solid
        // brush and none with a clear one.
        SetBkMode(FHandle, FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT);
        FState << csBrushValid;
    }
}

void TCanvas::FontChanged(TObject*)
{
    FState >> csFontValid;
}

void TCanvas::PenChanged(TObject*)
{
    FState >> csPenValid;
}

void TCanvas::BrushChanged(TObject*)
{
    FState >> csBrushValid;
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

TPoint TCanvas::PenPos()
{
    // Code that drew through Handle may have moved the pen, so the context is asked first and
    // FPenPos answers alone only when there is none.
    if (FHandle)
    {
        POINT P;
        // MoveToEx reports the previous position; put it back at once.
        MoveToEx(FHandle, 0, 0, &P);
        MoveToEx(FHandle, P.x, P.y, nullptr);
        FPenPos = TPoint(P.x, P.y);
    }
    return FPenPos;
}

void TCanvas::MoveTo(int X, int Y)
{
    // Nothing is drawn here, so no change events fire.
    RequiredState({csHandleValid});
    MoveToEx(FHandle, X, Y, nullptr);
    FPenPos = TPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y)
{
    // An OnChanging handler may still alter the pen or brush, since RequiredState runs after it
    // and picks up the change.
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, X, Y);
    FPenPos = TPoint(X, Y);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Polygon(const TPoint* Points, int Points_High)
{
    const std::vector<POINT> P = ToPoints(Points, Points_High);
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polygon(FHandle, P.data(), static_cast<int>(P.size()));
    Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Points_High)
{
    const std::vector<POINT> P = ToPoints(Points, Points_High);
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polyline(FHandle, P.data(), static_cast<int>(P.size()));
    if (!P.empty())
    {
        // Leaves the pen at the last point, so a following LineTo carries on from there.
        MoveToEx(FHandle, P.back().x, P.back().y, nullptr);
        FPenPos = TPoint(P.back().x, P.back().y);
    }
    Changed();
}

void TCanvas::FillRect(const TRect& Rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &Rect, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &Rect, FBrush->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::DrawFocusRect(FHandle, &Rect);
    Changed();
}

void TCanvas::TextOut(int X, int Y, const String& Text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ExtTextOut(FHandle, X, Y, 0, nullptr, Text.data(), static_cast<UINT>(Text.size()), nullptr);
    SIZE Extent;
    GetTextExtentPoint32(FHandle, Text.data(), static_cast<int>(Text.size()), &Extent);
    // For a text 42 wide drawn at X 10 the pen ends at 52, with Y unchanged.
    MoveTo(X + Extent.cx, Y);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const String& Text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    UINT Options = ETO_CLIPPED;
    if (FBrush->Style() != bsClear)
        Options |= ETO_OPAQUE;
    ExtTextOut(FHandle, X, Y, Options, &Rect, Text.data(), static_cast<UINT>(Text.size()), nullptr);
    Changed();
}

void TCanvas::TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ::DrawText(FHandle, Text.data(), static_cast<int>(Text.size()), &Rect, TextFormatFlags(TextFormat));
    Changed();
}

TSize TCanvas::TextExtent(const String& Text)
{
    // Measuring needs the font but no brush, and fires no events because nothing is drawn.
    RequiredState({csHandleValid, csFontValid});
    TSize Result;
    GetTextExtentPoint32(FHandle, Text.data(), static_cast<int>(Text.size()), &Result);
    return Result;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Changing();
    RequiredState({csHandleValid});
    SetBkColor(FHandle, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
    // Only the background colour was set here, and the graphic may change the context while
    // drawing, so the next call that needs the brush selects it and sets colour and mode again.
    FState >> csBrushValid;
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    if (!Canvas)
        return;
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The source canvas may have no context yet, so it is prepared too; Changing is not called on
    // it, because it is only read.
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(FHandle, Dest.left, Dest.top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.left, Source.top,
               Source.Width(), Source.Height(), FCopyMode);
    Changed();
}

TColor TCanvas::Pixels(int X, int Y)
{
    RequiredState({csHandleValid});
    return static_cast<TColor>(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value)
{
    Changing();
    RequiredState({csHandleValid, csPenValid});
    SetPixel(FHandle, X, Y, static_cast<COLORREF>(ColorToRGB(Value)));
    Changed();
}

TRect TCanvas::ClipRect()
{
    RequiredState({csHandleValid});
    TRect Result;
    GetClipBox(FHandle, &Result);
    return Result;
}

void TCanvas::Lock()
{
    FLock.lock();
    // Counted up once the lock is held and counted down before it is released, so the count
    // changes only under the lock.
    ++FLockCount;
}

bool TCanvas::TryLock()
{
    if (!FLock.try_lock())
        return false;
    ++FLockCount;
    return true;
}

void TCanvas::Unlock()
{
    // Must run on the thread that took the lock, once for each Lock or successful TryLock.
    --FLockCount;
    FLock.unlock();
}

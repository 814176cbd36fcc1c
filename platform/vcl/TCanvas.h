#pragma once
// A drawing surface over a device context: pen, brush and font that are selected into the context
// when a drawing call needs them, the pen position, and the drawing calls of the class library.
// Each drawing call fires OnChanging before and OnChange after it. A canvas without a context
// asks CreateHandle for one (a bitmap's canvas makes a memory context); when none comes,
// drawing raises EInvalidOperation. The canvas does not own a context given with SetHandle.

#include "gdi/GdiTypes.h"
#include "vcl/Closure.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TBrush.h"
#include "vcl/TFont.h"
#include "vcl/TPen.h"
#include "vcl/Types.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>

class TGraphic;

enum TCanvasStates
{
    csHandleValid,
    csFontValid,
    csPenValid,
    csBrushValid
};
using TCanvasState = Set<TCanvasStates, csHandleValid, csBrushValid>;

class TCanvas : public TPersistent
{
public:
    TCanvas();
    ~TCanvas() override;

    HDC Handle();
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

    TPoint PenPos();
    void SetPenPos(const TPoint& Value) { MoveTo(Value.x, Value.y); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

    // Lines and shapes: outlines with the pen, interiors with the brush; right and bottom edges
    // excluded.
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.left, Rect.top, Rect.right, Rect.bottom); }
    // Points_High is the index of the last point (the count minus one), as the class library
    // passes open arrays.
    void Polygon(const TPoint* Points, int Points_High);
    void Polygon(std::initializer_list<TPoint> Points) { Polygon(Points.begin(), static_cast<int>(Points.size()) - 1); }
    void Polyline(const TPoint* Points, int Points_High);
    void Polyline(std::initializer_list<TPoint> Points)
    {
        Polyline(Points.begin(), static_cast<int>(Points.size()) - 1);
    }
    // Fills with the brush / draws a one-pixel frame with the brush / the dotted focus frame.
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    void DrawFocusRect(const TRect& Rect);

    // Text in the font's colour; the background is filled unless the brush is clear. TextOut
    // moves the pen position to the end of the text.
    void TextOut(int X, int Y, const String& Text);
    // Text clipped to Rect, its top-left corner at (X, Y).
    void TextRect(const TRect& Rect, int X, int Y, const String& Text);
    // Text laid out in Rect by the format flags (alignment, single line, word break, ellipsis...).
    // With tfCalcRect nothing is drawn and Rect receives the text's extent.
    void TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat = TTextFormat());
    TSize TextExtent(const String& Text);
    int TextWidth(const String& Text) { return TextExtent(Text).cx; }
    int TextHeight(const String& Text) { return TextExtent(Text).cy; }

    // Pictures: at their own size, stretched into a rectangle, or a part of another canvas
    // copied (stretched) with CopyMode.
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);

    // The part of the surface that drawing reaches.
    TRect ClipRect();

    // Serialises drawing from several threads on one canvas (recursive).
    void Lock();
    bool TryLock();
    void Unlock();
    int LockCount() const { return FLockCount.load(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Called when drawing needs a context and there is none; may call SetHandle.
    virtual void CreateHandle() {}
    // Makes sure the context exists and the pen, brush and font asked for are selected.
    void RequiredState(TCanvasState ReqState);
    virtual void Changing();
    virtual void Changed();

private:
    friend class TGraphic;
    void FontChanged(TObject* Sender);
    void PenChanged(TObject* Sender);
    void BrushChanged(TObject* Sender);

    HDC FHandle = nullptr;
    TCanvasState FState;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    std::recursive_mutex FLock; // held between Lock and Unlock: guards the drawing state above for a thread that draws
    std::atomic<int> FLockCount{0};
};

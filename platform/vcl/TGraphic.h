#pragma once
// The base of every picture class: size, emptiness, transparency, loading and saving through
// files and streams, drawing onto a canvas (through TCanvas::Draw and StretchDraw) and a change
// notice. Damaged or unsupported picture data raise EInvalidGraphic.

#include "gdi/GdiTypes.h"
#include "vcl/Closure.h"
#include "vcl/TPersistent.h"
#include "vcl/Types.h"

#include <cstdint>
#include <vector>

class TCanvas;
class TStream;

class TGraphic : public TPersistent
{
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual int Height() const = 0;
    virtual void SetHeight(int Value) = 0;
    virtual void SetSize(int AWidth, int AHeight);

    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);

    // Set by every change; cleared by the owner when it has saved the picture.
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // EFOpenError when the file cannot be opened; EInvalidGraphic for damaged content.
    void LoadFromFile(const String& FileName);
    // Written to a temporary file first and renamed over the target, so a failed save leaves the
    // old file as it was.
    virtual void SaveToFile(const String& FileName);
    // Reads the picture from the stream's position to its end.
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;

    // Draws the picture stretched into Rect of the canvas.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    // Marks the picture modified and tells OnChange.
    virtual void Changed(TObject* Sender);

    // The context of a canvas, made if needed, without change notices.
    static HDC CanvasDC(TCanvas* ACanvas);
    // The bytes from a stream's position to its end.
    static std::vector<std::uint8_t> ReadAll(TStream* Stream);
    static void WriteAll(TStream* Stream, const std::vector<std::uint8_t>& Bytes);
    // Draws another picture (the protected Draw of any picture class).
    static void DrawGraphic(TGraphic* Graphic, TCanvas* ACanvas, const TRect& Rect) { Graphic->Draw(ACanvas, Rect); }

    bool FTransparent = false;

private:
    bool FModified = false;
};

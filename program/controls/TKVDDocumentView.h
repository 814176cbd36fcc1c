#pragma once
// Shows an RTF document as text scrolling slowly upward over a background picture, like closing
// credits. The document is laid out once into a text bitmap by the RTF reader (two passes: the
// second in the character set the first one found); a 25 ms timer moves a fractional position
// through that bitmap and paints the visible slice over the background, white being
// transparent. The left button drags the text; the wheel changes speed and direction.
//
// Bounded: the text bitmap holds at most MaxTextRows rows (a longer text is cut there). A
// damaged document shows what the reader laid out before its error; an empty one shows the
// background; a missing file changes nothing.

#include "vcl/TCustomControl.h"
#include "vcl/TTimer.h"

#include <memory>

class TBitmap;
class TImage;
class TPicture;

class TKVDDocumentView : public TCustomControl
{
public:
    static constexpr int MaxTextRows = 32767;

    explicit TKVDDocumentView(TComponent* AOwner);
    ~TKVDDocumentView() override;

    // The background picture; writing copies it and shows it in the view.
    TPicture* PictureBack() const { return FPictureBack.get(); }
    void SetPictureBack(TPicture* Value);
    // Stretched over the view, or centred.
    bool PictureStretch() const { return FPictureStretch; }
    void SetPictureStretch(bool Value);
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    // The largest scroll speed either way; only values above 0 are taken.
    int MaxStep() const { return FMaxStep; }
    void SetMaxStep(int Value);
    // Pixels a second; negative scrolls downward.
    int ScrollSpeed = 5;
    int HideDelay() const { return FHideDelay; }
    void SetHideDelay(int Value);
    bool ControlScrollSpeedOnClick = false;
    bool ControlScrollSpeedOnExecute = false;

    // Starts showing FileName (loads it unless the text already scrolls).
    void Execute();
    void Stop();
    // Pauses or resumes the scroll.
    void Pause();
    // For a window that forwards its own wheel: one speed step per notch while scrolling.
    void UpdateScrollSpeedOnMouseWheel(int WheelDelta);
    void UpdateScrollSpeed(double Step);
    void LoadDocument();
    // Paints the slice at the scroll position over the background. (Hides TControl::Show: the
    // view is made visible with SetVisible.)
    void Show();
    // Shows another image control's picture in the view.
    void SetPicture(TImage* Image);

    // The state a window or a test reads.
    double ScrollPosition() const { return FScrollPosition; }
    int TextHeight() const { return FTextHeight; }
    bool Scrolling() const { return FTimer && FTimer->Enabled(); }
    // The status of the last load's layout (0 when the document was read whole).
    int LastParseStatus() const { return FLastStatus; }

protected:
    void Resize() override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void WMEraseBkgnd(TMessage& Message) override;

private:
    void MouseDown1(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseUp1(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove1(TObject* Sender, TShiftState Shift, int X, int Y);
    void TimerEvent(TObject* Sender);
    void DrawBackground();
    // The view image paints the composition while one exists.
    bool PaintComposition(TCanvas* Canvas);

    std::unique_ptr<TPicture> FPictureBack;
    bool FPictureStretch = true;
    String FFileName = "License Agreement.rtf";
    int FMaxStep = 30;
    int FHideDelay = 0;

    TImage* FViewImage = nullptr;
    TImage* FWhiteImage = nullptr;
    TTimer* FTimer = nullptr;
    std::unique_ptr<TBitmap> FTextBitmap;
    std::unique_ptr<TBitmap> FBackBitmap;
    std::unique_ptr<TBitmap> FCompBitmap;
    int FTextHeight = 0;
    int FLastStatus = 0;
    double FScrollPosition = 0;
    bool FDragging = false;
    int FGrabRow = 0;
    TCursor FSavedCursor = 0;
    bool FStoppedAtZero = false;
};

namespace Kvddocumentview
{
// Puts the document view on the palette page "KVDComponents".
void Register();
} // namespace Kvddocumentview

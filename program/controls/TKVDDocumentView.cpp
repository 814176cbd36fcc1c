/*
 * Scrolls an RTF document over a background picture. LoadDocument lays the whole text out once
 * into a tall bitmap and draws the background; after that the timer or a drag moves
 * FScrollPosition, and Show combines the visible slice with the background in FCompBitmap. The
 * view image draws that composition through its PaintOver hook and shows its own picture while
 * there is none. FScrollPosition is the text row at the top of the view; the timer wraps it
 * between minus the view's height and the text's height.
 */
#include "controls/TKVDDocumentView.h"

#include "controls/ControlCursors.h"
#include "controls/RFTParser.h"
#include "vcl/ComponentClasses.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TImage.h"
#include "vcl/TPicture.h"
#include "vcl/TScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>

namespace
{
constexpr TCursor SlotHand4 = 1;
constexpr TCursor SlotFist4 = 2;

// The view image: the background picture, or, once the text is composed over it, the composition.
class TDocumentViewImage : public TImage
{
public:
    using TImage::TImage;
    // Returns false when there is nothing composed yet; the image then paints its own picture.
    std::function<bool(TCanvas*)> PaintOver;

protected:
    void Paint() override
    {
        if (!PaintOver || !PaintOver(Canvas()))
            TImage::Paint();
    }
};

// The text row a fractional position stands on (rounded down, so that the text moves in even
// steps across the top edge too).
int WholePixel(double Position)
{
    // A cast would round toward zero: -0.4 and 0.4 would both give 0, and that row would stand
    // twice as long as the others.
    return static_cast<int>(std::floor(Position));
}
} // namespace

TKVDDocumentView::TKVDDocumentView(TComponent* AOwner)
    : TCustomControl(AOwner), FPictureBack(std::make_unique<TPicture>())
{
    if (Screen)
    {
        Screen->SetCursors(SlotHand4, LoadControlCursor("CURSOR_HAND4"));
        Screen->SetCursors(SlotFist4, LoadControlCursor("CURSOR_FIST4"));
    }
    Font()->SetName("Arial");
    Font()->SetSize(7);

    // A white picture under the view image.
    FWhiteImage = new TImage(this);
    FWhiteImage->SetParent(this);
    FWhiteImage->SetAlign(alClient);
    FWhiteImage->SetStretch(true);
    TBitmap White(10, 10);
    White.Canvas()->Brush()->SetColor(clWhite);
    White.Canvas()->FillRect(TRect(0, 0, 10, 10));
    FWhiteImage->Picture()->SetGraphic(&White);

    auto* View = new TDocumentViewImage(this);
    View->PaintOver = [this](TCanvas* Canvas) { return PaintComposition(Canvas); };
    FViewImage = View;
    FViewImage->SetParent(this);
    FViewImage->SetAlign(alClient);
    FViewImage->SetCenter(true);
    FViewImage->SetStretch(FPictureStretch);
    FViewImage->OnMouseDown = Bind(this, &TKVDDocumentView::MouseDown1);
    FViewImage->OnMouseUp = Bind(this, &TKVDDocumentView::MouseUp1);
    FViewImage->OnMouseMove = Bind(this, &TKVDDocumentView::MouseMove1);

    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(25);
    FTimer->SetOnTimer(Bind(this, &TKVDDocumentView::TimerEvent));

    SetCursor(SlotHand4);
    FViewImage->SetCursor(SlotHand4);
}

TKVDDocumentView::~TKVDDocumentView()
{
    // The timer is owned by the control and outlives the bitmap members, so it is stopped before
    // they go.
    if (FTimer)
        FTimer->SetEnabled(false);
}

void TKVDDocumentView::SetPictureBack(TPicture* Value)
{
    FPictureBack->Assign(Value);
    // Changes the plain view only; a composition keeps its old background until the next
    // LoadDocument.
    FViewImage->Picture()->Assign(FPictureBack.get());
}

void TKVDDocumentView::SetPictureStretch(bool Value)
{
    FPictureStretch = Value;
    FViewImage->SetStretch(Value);
}

void TKVDDocumentView::SetMaxStep(int Value)
{
    if (Value > 0)
        FMaxStep = Value;
}

void TKVDDocumentView::SetHideDelay(int Value)
{
    if (Value >= 0)
        FHideDelay = Value;
}

void TKVDDocumentView::SetPicture(TImage* Image)
{
    if (!Image)
        return;
    // Visible only while there is no composition, because PaintOver takes precedence over this
    // picture.
    FViewImage->Picture()->Assign(Image->Picture());
    FViewImage->Repaint();
}

void TKVDDocumentView::Execute()
{
    if (Visible() && ControlScrollSpeedOnExecute && CanFocus())
        SetFocus();
    // While the text runs, a second call does no more than take the focus. After Stop or Pause it
    // lays the document out again and starts from the beginning.
    if (FTimer->Enabled())
        return;
    LoadDocument();
    FTimer->SetEnabled(true);
    SetCursor(SlotHand4);
    FViewImage->SetCursor(SlotHand4);
}

void TKVDDocumentView::Stop()
{
    FTimer->SetEnabled(false);
}

void TKVDDocumentView::Pause()
{
    // A toggle, not a stop: MouseDown1 and MouseUp1 each call it once, and the second call undoes
    // the first.
    FTimer->SetEnabled(!FTimer->Enabled());
}

void TKVDDocumentView::DrawBackground()
{
    TCanvas* C = FBackBitmap->Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect(0, 0, Width(), Height()));
    TGraphic* G = FPictureBack->Graphic();
    if (!G || G->Empty())
        return;
    if (FPictureStretch)
        C->StretchDraw(TRect(0, 0, Width(), Height()), G);
    else
    {
        // A picture larger than the view gets a negative offset and loses the same on both sides:
        // 300 wide in a view of 200 gives X = -50.
        const int X = (Width() - G->Width()) / 2, Y = (Height() - G->Height()) / 2;
        C->Draw(X, Y, G);
    }
}

void TKVDDocumentView::LoadDocument()
{
    // An early return leaves the previous layout and position as they were.
    if (!FViewImage || !FileExists(FFileName) || Width() <= 0 || Height() <= 0)
        return;
    // One row is enough for measuring, since wrapping depends on the width alone.
    auto Text = std::make_unique<TBitmap>(Width(), 1);
    TCanvas* C = Text->Canvas();
    C->SetFont(Font());
    FBackBitmap = std::make_unique<TBitmap>(Width(), Height());
    FCompBitmap = std::make_unique<TBitmap>(Width(), Height());
    DrawBackground();
    auto Clear = [&] {
        C->Brush()->SetColor(clWhite);
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(TRect(0, 0, Text->Width(), Text->Height()));
    };
    int Rows = 0;
    int Status = 0;
    try
    {
        // Pass 1 measures and finds the document's character set.
        RFTParser Parser;
        // Stays 0 when the first parse fails or finds no character set; pass 2 then keeps the
        // font's own.
        BYTE Charset = 0;
        Clear();
        TRFTParseResult Result = Parser.Parse(FFileName, C, Charset);
        Rows = std::clamp(Result.Height, 0, MaxTextRows);
        // Pass 2 lays the text out in that character set, without antialiasing.
        TFont Second;
        Second.Assign(C->Font());
        // Show makes exactly clWhite transparent. Smoothed edges would be nearly white and remain
        // as a fringe around the letters.
        Second.SetQuality(fqNonAntialiased);
        if (Charset != 0)
            Second.SetCharset(Charset);
        Text->SetSize(Width(), std::max(Rows, 1));
        C->SetFont(&Second);
        // Has to follow SetSize, to whiten the enlarged bitmap, and precede bsClear, because it
        // sets the brush back to solid.
        Clear();
        // Drawn text keeps the white background.
        C->Brush()->SetStyle(bsClear);
        Result = Parser.Parse(FFileName, C, Charset);
        Status = Result.Status;
        // The character set can change the word widths and so the number of lines; the bitmap is
        // cut to the height of the second pass.
        Rows = std::clamp(Result.Height, 0, MaxTextRows);
        if (Rows > 0)
            Text->SetSize(Width(), Rows);
    }
    catch (const std::exception&)
    {
        // A document that cannot be laid out shows what was drawn of it.
    }
    FTextBitmap = std::move(Text);
    FTextHeight = Rows;
    FLastStatus = Status;
    // One view height before the first row, so the view starts empty and the text comes in from
    // the bottom edge.
    FScrollPosition = -Height();
}

void TKVDDocumentView::TimerEvent(TObject*)
{
    // Execute starts the timer even when LoadDocument returned early; with no text at all the
    // timer ends itself here.
    if (!FViewImage || !FTextBitmap)
    {
        FTimer->SetEnabled(false);
        return;
    }
    const int Before = WholePixel(FScrollPosition);
    // ScrollSpeed is in rows per second: 20 at an interval of 25 ms adds 0.5 a tick, so the
    // picture is redrawn on every second tick.
    FScrollPosition += ScrollSpeed * static_cast<double>(FTimer->Interval()) * 0.001;
    // At both ends no text row is in view, so the jump from one to the other is not seen.
    if (FScrollPosition > FTextHeight)
        FScrollPosition = -Height();
    else if (FScrollPosition <= -Height())
        FScrollPosition = FTextHeight;
    if (WholePixel(FScrollPosition) != Before)
        Show();
}

void TKVDDocumentView::Show()
{
    if (!FViewImage || !FTextBitmap || !FBackBitmap || !FCompBitmap)
        return;
    const int W = FCompBitmap->Width(), H = FCompBitmap->Height();
    // The slice: text rows from the position down; rows outside the text stay white.
    TBitmap Slice(W, H);
    Slice.Canvas()->Brush()->SetColor(clWhite);
    Slice.Canvas()->FillRect(TRect(0, 0, W, H));
    const int Top = WholePixel(FScrollPosition);
    // With a view of 300, a text of 1000 and Top at -100, rows 0 to 200 are copied to slice rows
    // 100 to 300.
    const int First = std::max(Top, 0), Last = std::min(Top + H, FTextHeight);
    if (Last > First)
        Slice.Canvas()->CopyRect(TRect(0, First - Top, W, Last - Top), FTextBitmap->Canvas(), TRect(0, First, W, Last));
    // The background goes first and covers the previous frame; the slice's white then lets it show
    // through.
    FCompBitmap->Canvas()->Draw(0, 0, FBackBitmap.get());
    Slice.SetTransparentColor(clWhite);
    Slice.SetTransparent(true);
    FCompBitmap->Canvas()->Draw(0, 0, &Slice);
    FViewImage->Repaint();
}

bool TKVDDocumentView::PaintComposition(TCanvas* Canvas)
{
    if (!FCompBitmap || !FTextBitmap)
        return false;
    Canvas->Draw(0, 0, FCompBitmap.get());
    return true;
}

void TKVDDocumentView::UpdateScrollSpeed(double Step)
{
    // Zero is a stop to rest at. With FMaxStep above 1, speed 1 and step -1 give 0 and set
    // FStoppedAtZero; the next -1 only clears the flag, and the one after that gives -1.
    const int S = ScrollSpeed;
    const double A = S + Step;
    if ((S < 0 && A >= 0) || (S > 0 && A <= 0))
    {
        ScrollSpeed = 0;
        FStoppedAtZero = true;
    }
    else if (A >= FMaxStep || A <= -FMaxStep)
        ScrollSpeed = S > 0 ? FMaxStep : -FMaxStep;
    else if (FStoppedAtZero)
        FStoppedAtZero = false;
    else
    {
        ScrollSpeed = static_cast<int>(std::trunc(A));
        FStoppedAtZero = false;
    }
}

void TKVDDocumentView::UpdateScrollSpeedOnMouseWheel(int WheelDelta)
{
    if (!FTimer->Enabled() || WheelDelta == 0)
        return;
    // Only the direction of the wheel counts, so a large delta still changes the speed by one
    // step.
    UpdateScrollSpeed(WheelDelta > 0 ? 1 : -1);
}

bool TKVDDocumentView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    UpdateScrollSpeedOnMouseWheel(WheelDelta);
    // Reported as handled while the text runs, even if the base class did nothing with it.
    return TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos) || FTimer->Enabled();
}

void TKVDDocumentView::MouseDown1(TObject*, TMouseButton Button, TShiftState, int, int Y)
{
    if (Visible() && ControlScrollSpeedOnClick && CanFocus())
        SetFocus();
    if (Button != mbLeft)
        return;
    FDragging = true;
    FSavedCursor = Screen ? Screen->Cursor() : crDefault;
    if (Screen)
        Screen->SetCursor(SlotFist4);
    // The text row under the pointer, which MouseMove1 keeps there: at position 100 a press at Y
    // 50 holds row 150, and moving up to Y 30 gives position 120.
    FGrabRow = WholePixel(Y + FScrollPosition);
    Pause();
}

void TKVDDocumentView::MouseMove1(TObject*, TShiftState, int, int Y)
{
    if (!FDragging || FTimer->Enabled())
        return;
    const int Before = WholePixel(FScrollPosition);
    FScrollPosition = FGrabRow - Y;
    // The scroll goes on in the direction of the drag.
    ScrollSpeed = Before > FScrollPosition ? -std::abs(ScrollSpeed) : std::abs(ScrollSpeed);
    Show();
}

void TKVDDocumentView::MouseUp1(TObject*, TMouseButton Button, TShiftState, int, int)
{
    // Without the FDragging test, a release that had no press here would toggle the timer.
    if (Button != mbLeft || !FDragging)
        return;
    FDragging = false;
    if (Screen)
        Screen->SetCursor(FSavedCursor);
    Pause();
}

void TKVDDocumentView::Resize()
{
    TCustomControl::Resize();
    if (!FViewImage)
        return;
    FViewImage->Picture()->Assign(FPictureBack.get());
    if (!FTimer->Enabled())
        return;
    // The relative position survives a new layout for the new width.
    const double Ratio = FTextHeight > 0 ? FScrollPosition / FTextHeight : 0;
    // LoadDocument puts the position back to the start, so the ratio is taken before it. Position
    // 200 in a text of 1000 rows becomes 160 when the new layout has 800.
    LoadDocument();
    if (Ratio != 0)
        FScrollPosition = Ratio * FTextHeight;
}

void TKVDDocumentView::WMEraseBkgnd(TMessage& Message)
{
    // The view paints every pixel itself.
    if (ComponentState().Contains(csDesigning))
        TCustomControl::WMEraseBkgnd(Message);
    else
        Message.Result = 1;
}

namespace Kvddocumentview
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDDocumentView>("TKVDDocumentView")});
}
} // namespace Kvddocumentview

#pragma once
// A horizontal bar of two modes. In progress mode (Progress) an ordinary progress bar between Min
// and Max showing Position. In running mode (Run) it shows that work goes on without saying how
// much: a thumb, or a group of small thumbs, slides Interval pixels to the right every 30 ms and
// comes in again from the left. Two built-in looks by SliderStyle (a thumb shaded from its centre
// out, or a row of small thumbs shaded from the top down, with a caption that lights up as the
// thumb passes it in the first), three frames by BorderStyle (the round one also shapes the window),
// and a skinned look from a "boundlessslider" record (TKVDBoundlessSliderSkinData): the skin's bar
// with its thumb wrapping round inside the record's progress area. Every setter that changes the
// look draws at once.
//
// Properties, modes and the timer here; drawing in TKVDBoundlessSliderPaint.cpp.

#include "controls/TKVDBorderStyle.h"
#include "skin/TspSkinCustomControl.h"
#include "skin/TspSkinPicture.h"

#include <cstdint>
#include <memory>
#include <optional>

class TKVDBoundlessSliderSkinData;
class TTimer;

enum TKVDBlsSliderStyle : std::uint8_t
{
    bsGradient = 0, // one thumb shaded from its centre out, with the caption
    bsThumbs = 1,   // a row of small thumbs shaded from the top down
};

class TKVDBoundlessSlider : public TspSkinCustomControl
{
public:
    explicit TKVDBoundlessSlider(TComponent* AOwner);
    ~TKVDBoundlessSlider() override;

    TKVDBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TKVDBorderStyle Value);
    TKVDBlsSliderStyle SliderStyle() const { return FSliderStyle; }
    void SetSliderStyle(TKVDBlsSliderStyle Value);
    bool AutoThumbLength() const { return FAutoThumbLength; }
    void SetAutoThumbLength(bool Value);
    // At most Width - 2.
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int Value);
    // Thumbs of the running bsThumbs look.
    int ThumbCount() const { return FThumbCount; }
    void SetThumbCount(int Value);
    // Pixels per tick; taken only from 1 to below Width div 2.
    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    bool Progress() const { return FProgress; }
    void SetProgress(bool Value);
    // The range of progress mode; Min stays below Max.
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    // The position in progress mode, 0 otherwise; written only in progress mode within Min..Max.
    int Position() const { return FProgress ? FPosition : 0; }
    void SetPosition(int Value);
    bool Run() const { return FRun; }
    void SetRun(bool Value);
    TColor ColorBorder() const { return FColorBorder; }
    void SetColorBorder(TColor Value);
    TColor ColorBack() const { return FColorBack; }
    void SetColorBack(TColor Value);
    TColor ColorThumb() const { return FColorThumb; }
    void SetColorThumb(TColor Value);
    TColor ColorThumbEnd() const { return FColorThumbEnd; }
    void SetColorThumbEnd(TColor Value);

    // Stops the movement (Run keeps its value), hides the thumb and goes back to the start.
    void Clear();
    // With AutoThumbLength in the bsThumbs look: ThumbLength := (Height - 4) div 2.
    void ResizeThumb();
    // Builds the skinned look's thumb picture (none without a record).
    void CreateThumbBitmap();

    // The moving state: the internal position (running: a pixel; progress: the value), the thumb and
    // the part of it that came in again at the left (left and right edges), whether a thumb shows.
    int RunPosition() const { return FPosition; }
    TRect ThumbRect() const { return FThumb; }
    TRect WrappedThumbRect() const { return FWrapped; }
    bool ThumbVisible() const { return FThumbVisible; }
    // The skinned thumb picture; empty without one.
    const TspSkinPicture* ThumbBitmap() const { return FThumbBitmap ? &*FThumbBitmap : nullptr; }
    // One tick of the running thumb, as the timer does it.
    void Timer1Timer(TObject* Sender);

    void ChangeSkinData() override;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Dispatch(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;

private:
    const TKVDBoundlessSliderSkinData* Record() const;
    void WMSize(TMessage& Message);
    // The window's shape: round for sFlatRoundRect, its rectangle otherwise.
    void ApplyRegion();
    // The gap between the small thumbs.
    int ThumbGap() const;
    // The width of the progress fill for a bar of Width pixels.
    int ProgressWidth(int Width) const;

    // Drawing (TKVDBoundlessSliderPaint.cpp).
    void DrawGradient(TCanvas* Canvas, TColor First, TColor Second, int A, int B, int W, int E);
    void DrawBorder(TCanvas* Canvas, int Left, int Top, int Right, int Bottom);
    void DrawCaption(TCanvas* Canvas, int X0, int Y0, int Width, int Height, bool Lighting);
    void BuildThumbPicture(int Width, int Height);

    TKVDBorderStyle FBorderStyle = sRect3D;
    TKVDBlsSliderStyle FSliderStyle = bsGradient;
    bool FAutoThumbLength = true;
    int FThumbLength = 30;
    int FThumbCount = 3;
    int FInterval = 2;
    bool FProgress = false;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FRun = false;
    TColor FColorBorder = clBtnShadow;
    TColor FColorBack = clWindow;
    TColor FColorThumb = clBtnShadow;
    TColor FColorThumbEnd = clWindow;
    bool FThumbVisible = true;
    TRect FThumb{0, 0, 0, 0};
    TRect FWrapped{-30, 0, 0, 0};
    std::unique_ptr<TTimer> FTimer;
    std::optional<TspSkinPicture> FThumbBitmap;
};

namespace Kvdboundlessslider
{
// Puts the slider on the palette page "KVDComponents".
void Register();
} // namespace Kvdboundlessslider

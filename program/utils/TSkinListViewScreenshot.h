#pragma once
// A control that covers a list view (and the panel around it) with a still picture of them,
// dimmed by a shadow picture stretched over it, with a second picture centred on top and a
// caption (and a second, smaller caption) drawn over it. Windows show it while a long operation
// runs on the list (a channel scan, a message over the list).

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"
#include "vcl/Types.h"

#include <memory>

class TBitmap;
class TCanvas;
class TCustomListView;
class TFont;
class TGraphic;
class TPngImage;
class TWinControl;

class TSkinListViewScreenshot : public TCustomControl
{
public:
    explicit TSkinListViewScreenshot(TComponent* AOwner);
    ~TSkinListViewScreenshot() override;

    // Forgets the windows and the pictures taken. With a list view, takes its column header's
    // screen rectangle (when it has a header); with a covered control, makes the capture picture
    // of its size and takes its place and size.
    void SetTarget(TCustomListView* ListView, TWinControl* Covered);
    // The shadow stretched over the captured picture (a copy is kept; null: none).
    void SetBackground(TPngImage* Background);
    // The picture drawn centred over it (a PNG copy is kept; null: none), and the horizontal
    // shift of a left-aligned caption that goes with it.
    void SetPicture(TGraphic* Picture, int Offset);
    // Takes the picture of the covered control (and its header) and draws the shadow and the
    // picture over it.
    void UpdateScreenshot();

    void SetCaption(const String& Value);
    const String& Caption() const { return FCaption; }
    // The font of both captions.
    TFont* GetFont() const;
    // Fixes where the caption is drawn; an empty rectangle returns to automatic placement.
    void SetCaptionRect(const TRect& Rect);
    const TRect& CaptionRect() const { return FCaptionRect; }
    void SetCaptionAlignment(TAlignment Value) { FCaptionAlignment = Value; }
    void SetCaptionLayout(TTextLayout Value) { FCaptionLayout = Value; }
    // Breaks a caption wider than its area less Margin on either side into lines at its blanks,
    // each line aligned as the caption is (negative: a caption keeps its own lines and a line too
    // wide is cut with an ellipsis, the default). Takes effect at the next SetCaption.
    void SetCaptionWrap(int Margin) { FWrapMargin = Margin; }
    // A second text with its own place; the caption ends where it begins.
    void SetSubCaption(const String& Text, const TRect& Rect, TAlignment Alignment);
    // An empty text gives the caption the sub-caption's room back.
    void SetSubCaptionText(const String& Text);
    bool HasSubCaption() const { return !FSubCaption.empty(); }

    // What was captured, for drawing and tests.
    TBitmap* CaptureBitmap() const { return FCaptureBitmap.get(); }
    HWND HeaderWindow() const { return FHeaderWindow; }
    const TRect& HeaderRect() const { return FHeaderRect; }

protected:
    void Paint() override;

private:
    void LayoutCaption();
    TRect PictureRect() const;

    HWND FHeaderWindow = nullptr;
    HWND FCoveredWindow = nullptr;
    std::unique_ptr<TPngImage> FBackground;
    TRect FHeaderRect;
    TRect FCaptionRect;
    String FCaption;
    int FPictureOffset = 0;
    bool FFixedCaptionRect = false;
    int FWrapMargin = -1;
    bool FWrapped = false;
    TAlignment FCaptionAlignment = taCenter;
    TTextLayout FCaptionLayout = tlCenter;
    TWinControl* FCoveredControl = nullptr;
    std::unique_ptr<TBitmap> FCaptureBitmap;
    std::unique_ptr<TBitmap> FHeaderBitmap;
    std::unique_ptr<TPngImage> FPicture;
    String FSubCaption;
    TRect FSubCaptionRect;
    TAlignment FSubCaptionAlignment = taLeftJustify;
};

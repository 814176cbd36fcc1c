#pragma once
// The screen window's on-screen message strip: rows of texts laid out in reference pixels, drawn
// by a graphic panel that fills the strip and scales the layout with it, sliding in from its
// docked edge (20 ms steps of a quarter of its height), holding for HideDelay and sliding out.
// The strip draws nothing itself; everything visible is the graphic panel's.

#include "vcl/TCustomControl.h"
#include "windows/TInfoRow.h"

#include <memory>
#include <vector>

class TQELGraphicPanel;
class TTimer;
class TWinControl;

class TInfoPanel : public TCustomControl
{
public:
    // Slide phases, kept in the slide timer's Tag.
    enum TSlidePhase
    {
        spIdle = 0,
        spSlideIn = 1,
        spSlideOut = 2,
        spHold = 3,
    };

    // Owner is also the parent; the strip starts hidden with no rows.
    explicit TInfoPanel(TWinControl* AOwner);
    ~TInfoPanel() override;

    // A new visible row of texts side by side.
    TInfoRow* AddRow();
    // The row, or null when the index is out of range.
    TInfoRow* GetRow(int Index) const;

    void SetTextRect(const TRect& Rect);
    void SetPanelHeight(int Value);
    // Bounds and anchors in the parent, the reference rectangle scaled by how the parent grew.
    void PlaceInParent();
    // Reference rectangles of the visible texts. With no row holding visible texts nothing is
    // laid out.
    void LayoutRows();
    // The graphic panel's items anew from the visible texts.
    void BuildItems();
    // Copies the texts into the existing items without re-laying them out.
    void UpdateCaptions();
    // Slides the strip in from height 0 (placed, laid out and rebuilt first with Relayout).
    void ShowPanel(bool Relayout);
    void HidePanel();
    bool IsFullyShown() const;

    TQELGraphicPanel* GraphicPanel() const { return FGraphicPanel; }
    TTimer* SlideTimer() const { return FSlideTimer; }
    int SlideStep() const { return FSlideStep; }
    int PanelWidth() const { return FPanelWidth; }
    int PanelHeight() const { return FPanelHeight; }
    const TRect& RefRect() const { return FRefRect; }

    // Written by the callers directly.
    int MarginX = 20;
    // Distance from the parent's bottom edge when docked at the bottom.
    int MarginY = 20;
    // Hold time before sliding out, ms.
    unsigned HideDelay = 3000;
    // 0 at the parent's top, 2 at its bottom.
    int Dock = 0;
    bool AutoHide = true;

protected:
    void Dispatch(TMessage& Message) override;

private:
    void SlideTimerTick(TObject* Sender);
    // The graphic panel keeps its size and place while the strip's bounds change.
    void FreezeGraphicPanel();
    void ReleaseGraphicPanel();

    std::vector<std::unique_ptr<TInfoRow>> FRows;
    TQELGraphicPanel* FGraphicPanel;
    TRect FRefRect{};
    bool FFullyShown = false;
    int FSlideStep = 10;
    int FPanelWidth = 0;
    int FPanelHeight = 0;
    TTimer* FSlideTimer;
    TRect FParentRect{};
};

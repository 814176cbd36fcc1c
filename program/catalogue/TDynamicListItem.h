#pragma once
// An item of the dynamic list view: three progress values (current, start, resting) and a
// picture. Every change of the current progress calls UpdateImage, through which a derived item
// renders its picture for the new progress (nothing here).

#include "catalogue/TStaticListItem.h"
#include "com/ComPtr.h"

class TDynamicListItem : public TStaticListItem
{
public:
    explicit TDynamicListItem(TListItems* AOwner) : TStaticListItem(AOwner) {}

    double Progress() const { return FProgress; }
    double StartProgress() const { return FStartProgress; }
    double DefaultProgress() const { return FDefaultProgress; }
    // The item's picture in the icon view (a frame of the media core), or null.
    IUnknown* VideoData() const { return FVideoData.Get(); }

    // Stores the progress given when the pointer comes onto the item; nothing else.
    void SetStartProgress(double Value) { FStartProgress = Value; }
    // A new resting value becomes the current progress too (UpdateImage); the same does nothing.
    virtual void SetDefaultProgress(double Value);
    // +0.01; above 1.0 back to 0; UpdateImage.
    virtual void UpdateProgress();
    // Current := start; UpdateImage.
    virtual void BeginProgress();
    // Current := resting; UpdateImage.
    virtual void ResetProgress();
    virtual void UpdateImage() {}

    // Icon view: the picture centred; other views: small image 0.
    void DrawIcon(TCanvas* Canvas, const TRect& Rect) override;

protected:
    double FProgress = 0.4;
    double FStartProgress = 0.4;
    double FDefaultProgress = 0.4;
    ComPtr<IUnknown> FVideoData;
};

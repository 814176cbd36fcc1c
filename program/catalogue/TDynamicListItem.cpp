/*
 * Moves the progress of an item between its start, running and resting values and draws its
 * picture. Each change stores the progress before calling UpdateImage, so an override renders the
 * new value; repainting is left to the view.
 */
#include "catalogue/TDynamicListItem.h"

#include "catalogue/TDynamicListView.h"
#include "utils/VS3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"

void TDynamicListItem::SetDefaultProgress(double Value)
{
    if (Value == FDefaultProgress)
        return;
    FDefaultProgress = Value;
    FProgress = Value;
    UpdateImage();
}

void TDynamicListItem::UpdateProgress()
{
    FProgress += 0.01;
    // Counting from 0.4 in steps of 0.01, the progress wraps to 0 after roughly 60 calls.
    if (FProgress > 1.0)
        FProgress = 0;
    UpdateImage();
}

void TDynamicListItem::BeginProgress()
{
    FProgress = FStartProgress;
    UpdateImage();
}

void TDynamicListItem::ResetProgress()
{
    FProgress = FDefaultProgress;
    UpdateImage();
}

void TDynamicListItem::DrawIcon(TCanvas* Canvas, const TRect& Rect)
{
    auto* View = dynamic_cast<TDynamicListView*>(ListView());
    if (!View)
        return;
    if (View->ViewStyle() != vsIcon)
    {
        if (TCustomImageList* Small = View->SmallImages(); Small && Small->Count() > 0)
            Small->Draw(Canvas, Rect.left, Rect.top, 0, true);
        return;
    }
    if (!FVideoData)
        return;
    std::unique_ptr<TBitmap> Picture;
    if (!VS3::VideoDataToBitmap(FVideoData.Get(), Picture) || !Picture)
        return;
    // In a 100 wide rectangle starting at 0, a 60 wide picture is drawn at 20.
    Canvas->Draw((Rect.left + Rect.right - Picture->Width()) / 2, (Rect.top + Rect.bottom - Picture->Height()) / 2,
                 Picture.get());
}

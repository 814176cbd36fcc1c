#pragma once
// A skinned group box: a container with a caption at its top edge. The "groupbox" record (kind
// "panel") gives the frame, drawn from half the caption's height down, and the caption's font;
// the caption sits on a patch of the background at the record's caption area's left.

#include "skin/TspSkinCustomControl.h"

class TspSkinGroupBox : public TspSkinCustomControl
{
public:
    explicit TspSkinGroupBox(TComponent* AOwner);

    TRect ClientRect() const override;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    // The caption's height in the font it is drawn with.
    int CaptionHeight() const;
    void DrawCaption(TCanvas* Canvas, int Left);
};

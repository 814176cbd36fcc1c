#pragma once
// A label drawn on a skinned background: a "label" record (SkinDataName "label" by default)
// gives the background picture, fitted to the label's size, and the caption font. The caption is
// aligned within the record's client part. Without a record: the text on the parent's colour.

#include "skin/TspSkinCustomControl.h"
#include "vcl/StdCtrlsTypes.h"

class TspSkinLabel : public TspSkinCustomControl
{
public:
    explicit TspSkinLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    void DrawCaption(TCanvas* Canvas, const TRect& R);

    TAlignment FAlignment = taLeftJustify;
};

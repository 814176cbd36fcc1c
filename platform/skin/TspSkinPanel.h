#pragma once
// A skinned container: the "panel" record's frame picture fitted to the panel (SkinDataName
// "panel" by default; the windows also use "flatpanel"), with the caption in the record's caption
// area when it has one. Controls placed on it take the skin's face colour as their background.

#include "skin/TspSkinCustomControl.h"
#include "vcl/StdCtrlsTypes.h"

class TspSkinPanel : public TspSkinCustomControl
{
public:
    explicit TspSkinPanel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The panel's caption is drawn only when this is set (off by default, as panels hold controls).
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    // The plain look fills the panel with its own colour.
    bool PlainLookShowsParent() const override { return false; }

private:
    TAlignment FAlignment = taCenter;
    bool FShowCaption = false;
};

#pragma once
// The hint window of a TspSkinHint: sized and drawn from the skin's "HINT" object when there is
// one, as a plain hint window otherwise.

#include "vcl/THintWindow.h"

class TspSkinHint;
class TspDataSkinHint;
class TspSkinPicture;

class TspSkinHintWindow : public THintWindow
{
public:
    TspSkinHintWindow(TComponent* AOwner, TspSkinHint* AHint);

    // The hint object and picture it draws from, or null when it draws plainly.
    TspDataSkinHint* HintRecord() const;

    TRect CalcHintRect(int MaxWidth, const String& AHint) override;

protected:
    void Paint() override;

private:
    const TspSkinPicture* RecordPicture() const;
    TRect TextRect(const TRect& Client) const;

    TspSkinHint* FHint;
};

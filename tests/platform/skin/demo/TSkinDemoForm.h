#pragma once
// A form skinned from a skin file, holding the skinned controls with sample data: the skin demo
// program shows it, and the tests render it to check how it is drawn.

#include "vcl/TForm.h"

class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinData;
class TspSkinGauge;
class TspSkinGroupBox;
class TspSkinPanel;
class TspSkinStdLabel;
class TspSkinTrackBar;

class TSkinDemoForm : public TForm
{
public:
    // Loads the skin archive SkinFile (raises EspSkinError when it cannot be used).
    TSkinDemoForm(TComponent* AOwner, const String& SkinFile);

    TspSkinData* SkinData() const { return FSkinData; }
    TspDynamicSkinForm* SkinForm() const { return FSkinForm; }
    TspSkinPanel* HeaderPanel() const { return FHeaderPanel; }
    TspSkinStdLabel* Title() const { return FTitle; }
    TspSkinGroupBox* Options() const { return FOptions; }
    TspSkinCheckRadioBox* CheckBox(int Index) const { return FChecks[Index]; }
    TspSkinCheckRadioBox* Radio(int Index) const { return FRadios[Index]; }
    TspSkinGauge* Gauge() const { return FGauge; }
    TspSkinTrackBar* TrackBar() const { return FTrackBar; }
    TspSkinButton* OKButton() const { return FOK; }
    TspSkinButton* CancelButton() const { return FCancel; }
    TspSkinButton* ApplyButton() const { return FApply; }

private:
    void TrackBarChange(TObject* Sender);

    TspSkinData* FSkinData;
    TspDynamicSkinForm* FSkinForm;
    TspSkinPanel* FHeaderPanel;
    TspSkinStdLabel* FTitle;
    TspSkinStdLabel* FSubtitle;
    TspSkinGroupBox* FOptions;
    TspSkinCheckRadioBox* FChecks[2];
    TspSkinCheckRadioBox* FRadios[3];
    TspSkinGroupBox* FLevels;
    TspSkinStdLabel* FGaugeLabel;
    TspSkinGauge* FGauge;
    TspSkinStdLabel* FTrackLabel;
    TspSkinTrackBar* FTrackBar;
    TspSkinStdLabel* FWarning;
    TspSkinButton* FOK;
    TspSkinButton* FCancel;
    TspSkinButton* FApply;
};

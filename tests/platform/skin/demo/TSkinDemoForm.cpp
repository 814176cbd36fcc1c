/*
 * Builds a form in its constructor that is skinned from one archive and filled with fixed sample
 * values. The skin data is loaded first, because every control is then created through one helper
 * that hands it over. The form owns each control, while the parent may be the form itself or a
 * panel or group box on it. After construction the one reaction wired up here runs from the volume
 * track bar to the Apply button.
 */
#include "TSkinDemoForm.h"

#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinGauge.h"
#include "skin/TspSkinGroupBox.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinSpinEdit.h"
#include "skin/TspSkinStdLabel.h"
#include "skin/TspSkinTrackBar.h"
#include "vcl/TFont.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"

namespace
{
// The form is the owner and so frees the control, whatever Parent is. X and Y count from Parent's
// client area, so the labels in the header panel start again near 0.
template <class T>
T* Make(TSkinDemoForm* Form, TspSkinData* Skin, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
        const String& Caption = String())
{
    auto* C = new T(Form);
    C->SetName(Name);
    C->SetParent(Parent);
    C->SetBounds(X, Y, W, H);
    C->SetSkinData(Skin);
    // Without a caption the call is skipped, and the control keeps whatever the calls above left
    // it with.
    if (!Caption.empty())
        C->SetCaption(Caption);
    return C;
}
} // namespace

TSkinDemoForm::TSkinDemoForm(TComponent* AOwner, const String& SkinFile) : TForm(AOwner)
{
    SetName("frmSkinDemo");
    SetCaption("Recording settings");
    SetBounds(100, 100, 460, 470);
    FSkinData = new TspSkinData(this);
    FSkinData->SetName("FormSkinData");
    // Loaded before the first control is made, so Make passes on data that is already filled. An
    // exception leaves the constructor here, with no skinned control created.
    FSkinData->LoadFromCompressedFile(SkinFile);
    FSkinForm = new TspDynamicSkinForm(this);
    FSkinForm->SetName("SkinForm");
    FSkinForm->SetMinWidth(360);
    FSkinForm->SetMinHeight(300);
    FSkinForm->SetSkinData(FSkinData);

    FHeaderPanel = Make<TspSkinPanel>(this, FSkinData, this, "pnlHeader", 8, 8, 436, 48);
    FTitle = Make<TspSkinStdLabel>(this, FSkinData, FHeaderPanel, "lblTitle", 12, 6, 300, 18, "Scheduled recording");
    FTitle->SetSkinDataName("stdlabel");
    FTitle->Font()->SetStyle(TFontStyles{fsBold});
    FSubtitle = Make<TspSkinStdLabel>(this, FSkinData, FHeaderPanel, "lblSubtitle", 12, 25, 400, 18,
                                      "Channel 4 HD  ·  20:15 – 21:45  ·  MPEG-2");
    FSubtitle->SetSkinDataName("stdlabeldis");

    FOptions = Make<TspSkinGroupBox>(this, FSkinData, this, "gbOptions", 8, 64, 212, 150, "Options");
    FChecks[0] = Make<TspSkinCheckRadioBox>(this, FSkinData, FOptions, "chTimeshift", 12, 24, 190, 20,
                                            "Keep time shift buffer");
    FChecks[0]->SetChecked(true);
    FChecks[1] = Make<TspSkinCheckRadioBox>(this, FSkinData, FOptions, "chShutdown", 12, 46, 190, 20,
                                            "Shut down when done");
    const char* RadioCaptions[] = {"Record to MPEG file", "Viewing reminder", "Snapshot only"};
    const char* RadioNames[] = {"rbRecord", "rbReminder", "rbSnapshot"};
    // The tops come out at 74, 96 and 118, so the last button ends at 138, inside the 150 high
    // group box. The index is also the one Radio() takes.
    for (int I = 0; I < 3; ++I)
    {
        FRadios[I] = Make<TspSkinCheckRadioBox>(this, FSkinData, FOptions, RadioNames[I], 12, 74 + I * 22, 190, 20,
                                                RadioCaptions[I]);
        FRadios[I]->SetRadio(true);
    }
    FRadios[0]->SetChecked(true);

    FLevels = Make<TspSkinGroupBox>(this, FSkinData, this, "gbLevels", 228, 64, 216, 150, "Disk and volume");
    FGaugeLabel = Make<TspSkinStdLabel>(this, FSkinData, FLevels, "lblDisk", 12, 24, 190, 16, "Record drive used");
    FGauge = Make<TspSkinGauge>(this, FSkinData, FLevels, "gDisk", 12, 44, 190, 18);
    FGauge->SetValue(62);
    FGauge->SetShowPercent(true);
    FTrackLabel = Make<TspSkinStdLabel>(this, FSkinData, FLevels, "lblVolume", 12, 76, 190, 16, "Volume");
    FTrackBar = Make<TspSkinTrackBar>(this, FSkinData, FLevels, "tbVolume", 12, 98, 190, 24);
    // The maximum comes before the position, so 13 is within the range in force when it is set.
    FTrackBar->SetMax(20);
    FTrackBar->SetPosition(13);
    // Bound after SetPosition, so setting the sample position does not reach TrackBarChange. The
    // handler uses FApply, which is created only further down.
    FTrackBar->OnChange = Bind(this, &TSkinDemoForm::TrackBarChange);

    FWarning = Make<TspSkinStdLabel>(this, FSkinData, this, "lblWarning", 12, 226, 430, 18,
                                     "Less than 2 GB free on the record drive.");
    FWarning->SetSkinDataName("stdlabelerr");

    // The three buttons are 80 wide and 4 apart; the last ends at 364 + 80 = 444, level with the
    // right edge of the header panel.
    FOK = Make<TspSkinButton>(this, FSkinData, this, "btnOK", 196, 258, 80, 26, "OK");
    FCancel = Make<TspSkinButton>(this, FSkinData, this, "btnCancel", 280, 258, 80, 26, "Cancel");
    FApply = Make<TspSkinButton>(this, FSkinData, this, "btnApply", 364, 258, 80, 26, "Apply");
    FApply->SetEnabled(false);

    // File name, drive and pre-roll of the recording, and the recent recordings.
    auto* FileName = Make<TspSkinEdit>(this, FSkinData, this, "edFileName", 8, 296, 200, 22);
    // This control and the three after it are kept in locals only; the form owns them, so they
    // live on after the constructor returns.
    FileName->SetText("Channel 4 HD 2026-12-13.mpg");
    auto* Drive = Make<TspSkinComboBox>(this, FSkinData, this, "cbDrive", 216, 296, 150, 22);
    Drive->SetStyle(csDropDownList);
    for (const char* Item : {"Videos (412 GB free)", "Recordings (1.8 GB free)"})
        Drive->Items()->Add(Item);
    // Selects the second entry, the drive with 1.8 GB free, which agrees with the warning label.
    // The items must be there first.
    Drive->SetItemIndex(1);
    auto* PreRoll = Make<TspSkinSpinEdit>(this, FSkinData, this, "sePreRoll", 374, 296, 70, 22);
    PreRoll->SetMaxValue(1000);
    PreRoll->SetDecimal(0);
    PreRoll->SetValue(2);
    auto* Recent = Make<TspSkinListView>(this, FSkinData, this, "lvRecent", 8, 326, 436, 84);
    Recent->SetViewStyle(vsReport);
    Recent->Columns()->Add()->SetCaption("Recording");
    Recent->Columns()->Items(0)->SetWidth(260);
    Recent->Columns()->Add()->SetCaption("Length");
    Recent->Columns()->Items(1)->SetWidth(120);
    const char* Titles[] = {"Evening news", "Nature film", "Match of the day", "Late show", "Weather", "Quiz night"};
    // The bound must match the number of titles. The lengths run 20, 27, 34 and so on up to 55
    // min, and the first subitem fills the second column.
    for (int I = 0; I < 6; ++I)
    {
        TListItem* Item = Recent->Items()->Add();
        Item->SetCaption(Titles[I]);
        Item->SubItems()->Add(std::to_string(20 + I * 7) + " min");
    }
}

// Any change enables Apply, whatever the new position is, and nothing in this class disables it
// again.
void TSkinDemoForm::TrackBarChange(TObject*)
{
    FApply->SetEnabled(true);
}

/*
 * Builds a small modal dialog of three editable combos and converts between their megahertz texts
 * and the kilohertz record. ToForm writes the record into the combos through ShowValue, and
 * FromForm reads them back through ReadValue, changing the record only when all three texts
 * convert. Both buttons share one handler that ends the dialog with the result stored in their
 * Tag; Esc gives the same result as Cancel. The message hook pushed by the constructor is given
 * back once, by FormClose or else by the destructor.
 */
#include "devices/TfrmLNBSettings.h"

#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "devices/DialogControls.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TStrings.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/WindowMessages.h"

#include <cstdint>
#include <limits>

using devices::PlaceControl;

namespace lnb_settings
{
// The csDropDown style keeps the text editable, so a frequency that is not among Items can be
// shown and typed.
TspSkinComboBox* AddBandCombo(TfrmLNBSettings* Form, const char* Name, int Top,
                              std::initializer_list<const char*> Items)
{
    auto* Combo = PlaceControl<TspSkinComboBox>(Form, Form, Name, 168, Top, 137, 21);
    Combo->SetStyle(csDropDown);
    for (const char* Item : Items)
        Combo->Items()->Add(Item);
    return Combo;
}

TspSkinStdLabel* AddBandLabel(TfrmLNBSettings* Form, const char* Name, int Top, const char* Caption)
{
    // Takes the same Top as the combo of its row; the 3 pixels more centre a label 16 high beside
    // a combo 21 high.
    auto* Label = PlaceControl<TspSkinStdLabel>(Form, Form, Name, 12, Top + 3, 150, 16);
    Label->SetCaption(Caption);
    return Label;
}

TspSkinButton* AddButton(TfrmLNBSettings* Form, const char* Name, const char* Caption, int Left, TModalResult Result)
{
    auto* Button = PlaceControl<TspSkinButton>(Form, Form, Name, Left, 98, 75, 25);
    Button->SetCaption(Caption);
    // ButtonClick reads the result back from here, so a further button needs no handler of its
    // own.
    Button->Tag = Result;
    Button->OnClick = TNotifyEvent(Form, &TfrmLNBSettings::ButtonClick);
    return Button;
}

// A combo's value: the item of that text selected, else the text typed in.
void ShowValue(TspSkinComboBox* Combo, std::int32_t KHz)
{
    // The division drops anything below 1 MHz: 9750000 gives "9750", and so does 9750500.
    const String Text = IntToStr(KHz / 1000);
    const int Index = Combo->Items()->IndexOf(Text);
    if (Index >= 0)
        Combo->SetItemIndex(Index);
    else
        Combo->SetText(Text);
}

// Whole megahertz as kilohertz; false for text that is not a whole number or a value beyond the
// record's range.
bool ReadValue(const TspSkinComboBox* Combo, std::int32_t& KHz)
{
    int MHz = 0;
    if (!TryStrToInt(Combo->Text(), MHz))
        return false;
    // Multiplied in 64 bits so that the range test sees the true product: 2147483 MHz still fits
    // as 2147483000 kHz, while 2147484 is refused instead of overflowing. KHz is written only on
    // success.
    const std::int64_t Value = static_cast<std::int64_t>(MHz) * 1000;
    if (Value < std::numeric_limits<std::int32_t>::min() || Value > std::numeric_limits<std::int32_t>::max())
        return false;
    KHz = static_cast<std::int32_t>(Value);
    return true;
}
} // namespace lnb_settings

TfrmLNBSettings::TfrmLNBSettings(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmLNBSettings");
    SetCaption("LNB Settings");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{});
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetSysMenu(false);
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    SetClientWidth(320);
    SetClientHeight(131);

    lblDVBLNBFreq1 = lnb_settings::AddBandLabel(this, "lblDVBLNBFreq1", 10, "Low Frequency (MHz)");
    cmbDVBSLNBLowBand = lnb_settings::AddBandCombo(this, "cmbDVBSLNBLowBand", 10, {"5150", "9750", "10750"});
    lblDVBLNBFreg2 = lnb_settings::AddBandLabel(this, "lblDVBLNBFreg2", 38, "High Frequency (MHz)");
    cmbDVBSLNBHighBand = lnb_settings::AddBandCombo(this, "cmbDVBSLNBHighBand", 38, {"5150", "5750", "10600", "10750"});
    lblDVBLNBSwitch = lnb_settings::AddBandLabel(this, "lblDVBLNBSwitch", 66, "Switch Frequency (MHz)");
    // "5150 " with its blank is the item as the form has always listed it.
    cmbDVBSLNBHiLoSwitch = lnb_settings::AddBandCombo(this, "cmbDVBSLNBHiLoSwitch", 66, {"5150 ", "10750", "11700"});
    btnOK = lnb_settings::AddButton(this, "btnOK", "OK", 149, mrOk);
    btnCancel = lnb_settings::AddButton(this, "btnCancel", "Cancel", 230, mrCancel);
    siLang = new TsiLang(this, "frmLNBSettings");
    // Comes after all captions are set, as these are the form texts to register.
    siLang->RegisterFormTexts();
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    OnShow = TNotifyEvent(this, &TfrmLNBSettings::FormShow);
    OnClose = TCloseEvent(this, &TfrmLNBSettings::FormClose);
    if (AppDataModule && AppDataModule->Actions)
    {
        for (TspSkinComboBox* Combo : {cmbDVBSLNBLowBand, cmbDVBSLNBHighBand, cmbDVBSLNBHiLoSwitch})
            AppDataModule->Actions->HookComboBox(Combo);
        // The pop names no handler, so this push must be matched by exactly one pop; FHookPushed
        // keeps that count.
        AppDataModule->Actions->PushMessageHook(TMessageEvent(this, &TfrmLNBSettings::AppMessage));
        FHookPushed = true;
    }
}

TfrmLNBSettings::~TfrmLNBSettings()
{
    // A dialog freed without being closed still gives the message hook back.
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
}

String TfrmLNBSettings::Describe(const _tagDVBSLNBParams& Params)
{
    return Describe(Params, Params.Name, "Switch");
}

String TfrmLNBSettings::Describe(const _tagDVBSLNBParams& Params, const String& Name, const String& SwitchWord)
{
    String Text = Name + " (";
    // LOF2 alone picks the form. With 0 the switch frequency is left out, whatever it holds: LOF1
    // 5150000 and the name "Custom" give "Custom (LOF 5150 MHz)".
    if (Params.LOF2 != 0)
        Text += "LOF1 " + IntToStr(Params.LOF1 / 1000) + " MHz; LOF2 " + IntToStr(Params.LOF2 / 1000) + " MHz; " +
                SwitchWord + " " + IntToStr(Params.Switch / 1000) + " MHz)";
    else
        Text += "LOF " + IntToStr(Params.LOF1 / 1000) + " MHz)";
    return Text;
}

void TfrmLNBSettings::ToForm(TfrmLNBSettings* Dialog, const _tagDVBSLNBParams& Params)
{
    lnb_settings::ShowValue(Dialog->cmbDVBSLNBLowBand, Params.LOF1);
    lnb_settings::ShowValue(Dialog->cmbDVBSLNBHighBand, Params.LOF2);
    lnb_settings::ShowValue(Dialog->cmbDVBSLNBHiLoSwitch, Params.Switch);
}

bool TfrmLNBSettings::FromForm(TfrmLNBSettings* Dialog, _tagDVBSLNBParams& Params)
{
    // Read into locals first, so that a bad third text can't leave the record half changed. Name
    // is not touched. A 0 is accepted, and in the high band it marks a single-band LNB.
    std::int32_t Low = 0, High = 0, Switch = 0;
    if (!lnb_settings::ReadValue(Dialog->cmbDVBSLNBLowBand, Low) ||
        !lnb_settings::ReadValue(Dialog->cmbDVBSLNBHighBand, High) ||
        !lnb_settings::ReadValue(Dialog->cmbDVBSLNBHiLoSwitch, Switch))
        return false;
    Params.LOF1 = Low;
    Params.LOF2 = High;
    Params.Switch = Switch;
    return true;
}

void TfrmLNBSettings::ButtonClick(TObject* Sender)
{
    // A sender that is not a component is ignored and the dialog stays open.
    if (auto* Button = dynamic_cast<TComponent*>(Sender))
        SetModalResult(static_cast<TModalResult>(Button->Tag));
}

void TfrmLNBSettings::FormShow(TObject*)
{
    // An owner that is no control has no position to go by, so the dialog then stays where it is.
    auto* Parent = dynamic_cast<TControl*>(Owner());
    if (!Parent)
        return;
    // An owner at 100 puts the dialog at 60. One at 50 and 477 wide puts it at 50 + 477 - 280 =
    // 247, as there is too little room on the left.
    const int Left = Parent->Left() > 80 ? Parent->Left() - 40 : Parent->Left() + Parent->Width() - 280;
    SetBounds(Left, Parent->Top() + 120, Width(), Height());
}

void TfrmLNBSettings::FormClose(TObject*, TCloseAction&)
{
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHookPushed = false;
}

void TfrmLNBSettings::AppMessage(MSG& Msg, bool& Handled)
{
    // With a combo list open, Esc is left alone, so that it does not end the whole dialog.
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE && !ComboDroppedDown)
    {
        SetModalResult(mrCancel);
        Handled = true;
    }
}

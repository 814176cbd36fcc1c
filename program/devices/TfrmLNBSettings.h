#pragma once
// The LNB settings dialog ("LNB Settings"): edits the one custom set of local oscillator and band
// switch frequencies the settings window keeps for DVB-S tuners. The record holds kilohertz; the
// dialog shows and accepts whole megahertz. Its texts come in the program's language.
//
// Calling order: construct with the settings window as owner, ToForm, ShowModal, FromForm when the
// result is OK, free.

#include "vcl/TForm.h"

#include <cstdint>

class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinComboBox;
class TspSkinStdLabel;
class TsiLang;
struct MSG;

class TfrmLNBSettings : public TForm
{
public:
    struct _tagDVBSLNBParams
    {
        // Low-band local oscillator frequency, kHz.
        std::int32_t LOF1 = 9750000;
        // High-band local oscillator frequency, kHz; 0 for a single-band LNB.
        std::int32_t LOF2 = 10600000;
        // Band switch frequency, kHz.
        std::int32_t Switch = 11700000;
        // Shown in front of the values.
        String Name = "Custom";
    };

    // Installs the dialog's Esc handler on the application's message-hook stack (removed when the
    // dialog closes).
    explicit TfrmLNBSettings(TComponent* AOwner);
    ~TfrmLNBSettings() override;

    // "Custom (LOF1 9750 MHz; LOF2 10600 MHz; Switch 11700 MHz)", or "Custom (LOF 9750 MHz)" for a
    // single-band LNB (LOF2 0).
    static String Describe(const _tagDVBSLNBParams& Params);
    // The same with the name and the word for the band switch given, as a window in another
    // language shows them.
    static String Describe(const _tagDVBSLNBParams& Params, const String& Name, const String& SwitchWord);
    // Each value in whole MHz selects the combo's item of that text, else becomes the combo's text.
    static void ToForm(TfrmLNBSettings* Dialog, const _tagDVBSLNBParams& Params);
    // The three combo texts as whole MHz; only when all three are numbers do they replace the
    // values (as kHz). False when nothing was changed.
    static bool FromForm(TfrmLNBSettings* Dialog, _tagDVBSLNBParams& Params);

    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinStdLabel* lblDVBLNBFreq1 = nullptr;
    TspSkinStdLabel* lblDVBLNBFreg2 = nullptr;
    TspSkinStdLabel* lblDVBLNBSwitch = nullptr;
    TspSkinComboBox* cmbDVBSLNBLowBand = nullptr;
    TspSkinComboBox* cmbDVBSLNBHighBand = nullptr;
    TspSkinComboBox* cmbDVBSLNBHiLoSwitch = nullptr;
    TspSkinButton* btnOK = nullptr;
    TspSkinButton* btnCancel = nullptr;
    TsiLang* siLang = nullptr;

    // Placement beside the owner: y = owner's top + 120; x = owner's left - 40 when the owner's
    // left edge is more than 80 pixels from the screen's left, else owner's right - 280.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void AppMessage(MSG& Msg, bool& Handled);
    // OK and Cancel: the modal result the button carries in its Tag.
    void ButtonClick(TObject* Sender);

private:
    bool FHookPushed = false;
};

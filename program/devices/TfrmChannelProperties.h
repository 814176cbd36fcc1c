#pragma once
// The channel properties dialog ("CHANNEL PROPERTIES"): shows one channel record and lets the user
// rename it and, for an analog channel, fine-tune its frequency and choose its video standard; for
// a DVB-S channel it also sets the LNB. It works on a copy of the record, so Cancel leaves the
// caller's record as it was; the tuner itself follows the controls at once (input, frequency,
// video standard, audio stream) and Cancel undoes none of that.
//
// Calling order: construct with the caller as owner and store the dialog in frmChannelProperties,
// SetChannel (show the dialog only when it returns true), ShowModal, GetChannel after OK, free.
// The page shown follows the kind of the current tuner in the data module's device record.

#include "vcl/TForm.h"

#include <cstdint>
#include <memory>

class CATVControlWrapper;
class CDTVControlWrapper;
class TTabSheet;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinPageControl;
class TspSkinPanel;
class TspSkinSpinEdit;
class TspSkinStdLabel;
class TspSkinTrackBar;
struct MSG;
struct TMessage;
struct _tagChannel;
struct _tagDTVChannel;
struct _tagTVChannel;

class TfrmChannelProperties : public TForm
{
public:
    explicit TfrmChannelProperties(TComponent* AOwner);
    ~TfrmChannelProperties() override;

    // Fills the dialog from a copy of the record with the server wrapper of the current tuner,
    // borrowed: the analog one for an analog tuner, the digital one for a digital tuner. False
    // without a wrapper of the tuner's kind or when the record is not of that kind.
    bool SetChannel(_tagChannel* Channel, CATVControlWrapper* Wrapper);
    bool SetChannel(_tagChannel* Channel, CDTVControlWrapper* Wrapper);
    // Writes the edited values back: analog and DVB-S the whole copy, the other standards only the
    // name. False for no record or a record of another kind.
    bool GetChannel(_tagChannel* Channel);

    // Form handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btnOKClick(TObject* Sender);
    void cmbVideoStandardChange(TObject* Sender);
    void udFrequencyChange(TObject* Sender);
    void udFrequencyEditKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void tbFrequencyChange(TObject* Sender);
    void btnFrequencyDefaultClick(TObject* Sender);
    void rbLNBTypeClick(TObject* Sender);
    void cmbDTVAudioStreamChange(TObject* Sender);
    void cmbDTVChannelNameKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void btnCancelClick(TObject* Sender);
    // Belongs to a hidden button; does nothing.
    void btnDVBDefaultClick(TObject* Sender);
    // Esc closes the dialog unless a hooked combo list is dropped down.
    void AppMessage(MSG& Msg, bool& Handled);

    TspDynamicSkinForm* SkinForm = nullptr;
    TsiLang* siLang = nullptr;

    // The analog page.
    TspSkinPanel* TVPanel = nullptr;
    TspSkinEdit* txtChannelName = nullptr;
    TspSkinEdit* txtDeviceName = nullptr;
    TspSkinEdit* txtVideoInput = nullptr;
    TspSkinEdit* txtTVSource = nullptr;
    TspSkinComboBox* cmbVideoStandard = nullptr;
    TspSkinSpinEdit* udFrequency = nullptr;
    TspSkinTrackBar* tbFrequency = nullptr;
    TspSkinButton* btnFrequencyDefault = nullptr;

    // The digital page.
    TspSkinPanel* DTVPanel = nullptr;
    TspSkinComboBox* cmbDTVChannelName = nullptr;
    TspSkinEdit* txtDTVDeviceName = nullptr;
    TspSkinEdit* txtDTVChannelProvider = nullptr;
    TspSkinComboBox* cmbDTVAudioStream = nullptr;
    TspSkinStdLabel* lblNetInfoCaption = nullptr;
    TspSkinStdLabel* lblProvider = nullptr;
    TspSkinStdLabel* lblNetwork = nullptr;
    TspSkinEdit* txtDTVProvider = nullptr;
    TspSkinEdit* txtDTVNetwork = nullptr;
    TspSkinPageControl* DVBPageControl = nullptr;
    TTabSheet* tabDVBAdditional = nullptr;
    TspSkinEdit* txtDVBType = nullptr;
    TspSkinEdit* txtDVBStatus = nullptr;
    TspSkinEdit* txtVideoFormat = nullptr;
    TspSkinEdit* txtAudioFormat = nullptr;
    TTabSheet* tabDVBPIDS = nullptr;
    TspSkinEdit* txtDVBVideoPID = nullptr;
    TspSkinEdit* txtDVBTeletextPID = nullptr;
    TspSkinEdit* txtDVBPCRPID = nullptr;
    TspSkinEdit* txtDVBPMTPID = nullptr;
    TTabSheet* tabDVBLNB = nullptr;
    TspSkinCheckRadioBox* rbLNBType1 = nullptr;
    TspSkinCheckRadioBox* rbLNBType2 = nullptr;
    TspSkinCheckRadioBox* rbLNBType3 = nullptr;
    TspSkinCheckRadioBox* rbLNBType4 = nullptr;
    TspSkinComboBox* cmbDVBSLNBLowBand = nullptr;
    TspSkinComboBox* cmbDVBSLNBHighBand = nullptr;
    TspSkinComboBox* cmbDVBSLNBHiLoSwitch = nullptr;
    TspSkinStdLabel* lblDVBLNBFreq1 = nullptr;
    TspSkinStdLabel* lblDVBLNBFreg2 = nullptr;
    TspSkinStdLabel* lblDVBLNBSwitch = nullptr;
    TTabSheet* tabDVBFormat = nullptr;
    TspSkinEdit* txtDVBSid = nullptr;
    TspSkinEdit* txtDVBTid = nullptr;
    TspSkinEdit* txtDVBNid = nullptr;
    TspSkinButton* btnDVBDefault = nullptr;

    TspSkinButton* btnOK = nullptr;
    TspSkinButton* btnCancel = nullptr;

    // The digital subtype of the current tuner: 1 ATSC, 2 DVB-S, 3 DVB-T, 4 DVB-C.
    std::uint8_t DigitalType = 0;
    // The Tag of the LNB type clicked last (1 Ku-band, 2 C-band, 3 Circular, 4 Custom).
    std::int32_t LNBType = 0;
    // A blank and the text of "sMHZ".
    String MHzSuffix;

private:
    // The analog page (TfrmChannelPropertiesAnalog.cpp).
    void FillAnalogPage();
    void ApplyFrequency();
    // The spin edit's window procedure while the dialog shows: its enter and exit notices.
    void FrequencyWindowProc(TMessage& Message);
    void SetFrequencyValue(double Value);
    void SetTrackFraction();
    void OKAnalog();
    // OK's part before the dialog closes: the controls' values into the copy.
    void WriteCopy();
    // The digital page (TfrmChannelPropertiesDigital.cpp).
    void FillDigitalPage();
    void ClearDigitalPage();

    String Text(const char* Key) const;
    // Steps common to both SetChannel forms: the analog copy freed, the kind of the current tuner.
    int BeginSetChannel();

    std::unique_ptr<_tagTVChannel> FTVChannel;
    std::unique_ptr<_tagDTVChannel> FDTVChannel;
    CATVControlWrapper* FATVWrapper = nullptr;
    CDTVControlWrapper* FDTVWrapper = nullptr;
    // Set while the dialog changes a control's value itself: its change event then does nothing.
    bool FQuiet = false;
    bool FHookPushed = false;
    bool FWindowProcReplaced = false;
    // The spin edit's window procedure before FormShow replaced it.
    TWndMethod FOldFrequencyProc;
};

// The dialog while a caller shows it; the caller sets it before showing the dialog.
extern TfrmChannelProperties* frmChannelProperties;

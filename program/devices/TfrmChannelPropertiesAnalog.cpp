// The analog page of the channel properties dialog: the tuner input, the video standards of the
// analog server and the frequency, which retunes the server as the user moves it.

#include "devices/TfrmChannelProperties.h"

#include "analog/IVantorATV.h"
#include "com/ValueHolders.h"
#include "core/DataModule.h"
#include "devices/CATVControlWrapper.h"
#include "devices/_tagTVChannel.h"
#include "lang/TsiLang.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinSpinEdit.h"
#include "skin/TspSkinTrackBar.h"
#include "vcl/EOleError.h"
#include "vcl/TStrings.h"
#include "vcl/VclMessages.h"
#include "win/Input.h"

#include <cmath>

namespace channel_properties_analog
{
// A failing call on the analog server ends the handler with the class library's error.
void Check(HRESULT Result, const char* What)
{
    if (FAILED(Result))
        throw EOleError(String("The analog server could not give ") + What, Result);
}

// A spin value in MHz as whole Hz. Rounded, not cut: 543.3 is 543299999.99999994 once multiplied.
std::int64_t HzOf(double MHz)
{
    return std::llround(MHz * 1000000.0);
}

// The fraction of a megahertz in steps of 10 kHz, as the track bar shows it.
int FractionOf(double MHz)
{
    // Integer steps cut off what lies below 10 kHz: 543.379 MHz is 543379000 Hz, the remainder
    // 379000 and the result 37.
    return static_cast<int>(HzOf(MHz) % 1000000 / 10000);
}
} // namespace channel_properties_analog

namespace cpa = channel_properties_analog;

// Needs FTVChannel and FATVWrapper set, since neither is tested here. Nothing in it calls
// ApplyFrequency, so filling the page sets the tuner input but does not tune the frequency.
void TfrmChannelProperties::FillAnalogPage()
{
    txtChannelName->SetText(FTVChannel->name);
    txtDeviceName->SetText(AppDataModule ? AppDataModule->DeviceInfo.Name : String());
    // The input goes to the tuner before its name is read, because GetTunerInputName takes no
    // number and answers from the wrapper's own state.
    FATVWrapper->SetTunerInputNum(FTVChannel->input);
    txtVideoInput->SetText(FATVWrapper->GetTunerInputName());
    txtTVSource->SetText(Text(FTVChannel->videosource != 0 ? "sAntenna" : "sCable"));

    IVantorATV* Server = FATVWrapper->Server();
    // Quiet while the list is filled and selected, or cmbVideoStandardChange could overwrite the
    // stored standard and apply another one to the tuner.
    FQuiet = true;
    cmbVideoStandard->Items()->Clear();
    if (Server)
    {
        ULONG Count = 0;
        cpa::Check(Server->get_videoStandardCount(&Count), "its video standards");
        for (ULONG Index = 0; Index < Count; ++Index)
        {
            // The name getter takes no index, so each standard has to be made the server's current
            // number before its name can be read.
            Server->put_videoStandardNum(Index);
            BSTR Name = nullptr;
            cpa::Check(Server->get_videoStandardName(&Name), "a video standard's name");
            cmbVideoStandard->Items()->Add(com::TakeText(Name));
        }
    }
    const int Items = cmbVideoStandard->Items()->Count();
    cmbVideoStandard->SetEnabled(Items > 0);
    if (Items > 0)
    {
        int Selected = FTVChannel->videostandard;
        // A stored number outside the list, such as -1 or 5 with five entries, gives way to the
        // standard the server has applied. Server needs no test here: entries exist only when it
        // did.
        if (Selected < 0 || Selected >= Items)
        {
            ULONG Applied = 0;
            Server->get_appliedVideoStandardNum(&Applied);
            Selected = static_cast<int>(Applied);
        }
        cmbVideoStandard->SetItemIndex(Selected);
    }
    FQuiet = false;

    // Value first, then the track bar, which reads that value back, and the unit last: 543250000
    // Hz shows as 543.25 with the track bar at 25.
    SetFrequencyValue(FTVChannel->videofrequency * 1e-6);
    SetTrackFraction();
    FQuiet = true;
    udFrequency->SetText(udFrequency->Text() + MHzSuffix);
    FQuiet = false;
}

void TfrmChannelProperties::SetFrequencyValue(double Value)
{
    // The old state is put back rather than false, so a call from within a quiet stretch does not
    // end it early. Since the change event is silenced, callers that want the tuner to follow call
    // ApplyFrequency themselves.
    const bool Was = FQuiet;
    FQuiet = true;
    udFrequency->SetValue(Value);
    FQuiet = Was;
}

void TfrmChannelProperties::SetTrackFraction()
{
    const bool Was = FQuiet;
    // Without this, tbFrequencyChange would answer and round the user's value down to the track
    // bar's step, turning 543.256 into 543.25.
    FQuiet = true;
    tbFrequency->SetPosition(cpa::FractionOf(udFrequency->Value()));
    FQuiet = Was;
}

void TfrmChannelProperties::ApplyFrequency()
{
    const String Shown = udFrequency->Text();
    // The unit is added only when the text does not end in it already, so repeated calls do not
    // pile it up. The length test comes first because the subtraction would otherwise go below
    // zero for a short text.
    if (Shown.size() < MHzSuffix.size() || Shown.compare(Shown.size() - MHzSuffix.size(), MHzSuffix.size(), MHzSuffix))
    {
        const bool Was = FQuiet;
        FQuiet = true;
        udFrequency->SetText(Shown + MHzSuffix);
        FQuiet = Was;
    }
    if (FATVWrapper && FATVWrapper->Server())
        FATVWrapper->Server()->ManualTune(static_cast<LONG>(cpa::HzOf(udFrequency->Value())));
}

void TfrmChannelProperties::tbFrequencyChange(TObject*)
{
    if (FQuiet || !FTVChannel)
        return;
    // The track bar replaces only the fraction and keeps the whole megahertz: 543.25 with the
    // position at 70 becomes 543.70.
    const std::int64_t WholeMHz = cpa::HzOf(udFrequency->Value()) / 1000000;
    SetFrequencyValue(static_cast<double>(WholeMHz) + tbFrequency->Position() * 0.01);
    ApplyFrequency();
}

void TfrmChannelProperties::udFrequencyChange(TObject*)
{
    // Tag 1 marks typing in progress. It keeps half-entered numbers, such as 54 on the way to
    // 543.25, from reaching the tuner.
    if (FQuiet || !FTVChannel || udFrequency->Tag == 1)
        return;
    ApplyFrequency();
}

void TfrmChannelProperties::udFrequencyEditKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key == VK_RETURN)
    {
        // Return ends the typing. Moving the focus away sends the field its exit notice, and
        // FrequencyWindowProc then does the tuning.
        udFrequency->Tag = 0;
        tbFrequency->SetFocus();
    }
    else
        udFrequency->Tag = 1;
}

void TfrmChannelProperties::FrequencyWindowProc(TMessage& Message)
{
    if (Message.Msg == CM_ENTER)
    {
        udFrequency->Tag = 1;
        SetFrequencyValue(udFrequency->Value());
    }
    // Leaving the field writes the value back as text first; the unit and the tuning follow.
    FOldFrequencyProc(Message);
    if (Message.Msg == CM_EXIT && FTVChannel)
    {
        // ApplyFrequency is called directly because Tag may still be 1 here, which would stop
        // udFrequencyChange.
        SetFrequencyValue(udFrequency->Value());
        SetTrackFraction();
        ApplyFrequency();
    }
}

void TfrmChannelProperties::btnFrequencyDefaultClick(TObject*)
{
    if (!FTVChannel || !FATVWrapper || !FATVWrapper->Server())
        return;
    LONG Frequency = 0;
    cpa::Check(FATVWrapper->Server()->get_channelVideoFrequencyDefault(&Frequency), "the default frequency");
    // The copy takes the server's figure in Hz and the spin edit the same in MHz. OKAnalog writes
    // the field again from the spin edit, so a later change there wins.
    FTVChannel->videofrequency = Frequency;
    SetFrequencyValue(Frequency * 1e-6);
    ApplyFrequency();
    SetTrackFraction();
}

void TfrmChannelProperties::cmbVideoStandardChange(TObject*)
{
    if (FQuiet || !FTVChannel || !FATVWrapper || !FATVWrapper->Server())
        return;
    const int Index = cmbVideoStandard->ItemIndex();
    FTVChannel->videostandard = Index;
    ULONG Applied = 0;
    FATVWrapper->Server()->get_appliedVideoStandardNum(&Applied);
    // No selection (-1) stops here, and a standard that is already applied is not applied again.
    if (Index >= 0 && static_cast<int>(Applied) != Index)
    {
        FATVWrapper->Server()->put_videoStandardNum(static_cast<ULONG>(Index));
        FATVWrapper->ApplyTunerSettings();
    }
}

void TfrmChannelProperties::OKAnalog()
{
    FTVChannel->name = txtChannelName->Text();
    // The field holds Hz in 32 signed bits, so its upper limit is 2147.483647 MHz.
    FTVChannel->videofrequency = static_cast<std::int32_t>(cpa::HzOf(udFrequency->Value()));
    // A disabled list means that FillAnalogPage found no standards; the copy then keeps the number
    // it came with.
    if (cmbVideoStandard->Enabled())
        FTVChannel->videostandard = cmbVideoStandard->ItemIndex();
}

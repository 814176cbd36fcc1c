/*
 * Passes calls on to two objects: the capture server, held by a counted reference in FServer, and
 * the tuner control in FTuner, a plain pointer that is not owned and has to stay valid while the
 * wrapper is used. Either may be null; the methods then do nothing or answer with a neutral or
 * stored value. The audio-device methods check the device type first, and their numbers go through
 * AskNumber, which keeps the last good answer in a field.
 */
#include "devices/CATVControlWrapper.h"

#include "analog/IVantorATV.h"
#include "com/ValueHolders.h"
#include "devices/CHestanWrapper.h"
#include "devices/PropertyFrame.h"

#include <algorithm>

using com::OwnedBstr;
using com::OwnedVariant;

namespace
{
// Sound comes from a separate audio capture device. For other types the audio-device methods do
// not ask the server.
constexpr int SeparateAudioDevice = NOSTREAM_AUDIO_NONE;
} // namespace

CATVControlWrapper::CATVControlWrapper(CHestanWrapper* Tuner, IUnknown* Server) : FTuner(Tuner)
{
    // A refused query leaves FServer null, the same state as having no Server at all.
    if (Server)
        Server->QueryInterface(IID_PPV_ARGS(&FServer));
    ReadDeviceType();
}

CATVControlWrapper::~CATVControlWrapper() = default;

IVantorATV* CATVControlWrapper::Server() const
{
    return FServer.Get();
}

void CATVControlWrapper::ReadDeviceType()
{
    if (!FTuner)
        return;
    OwnedVariant Reply;
    // Only a byte reply is accepted. Otherwise FDeviceType keeps its value, 0 at first, and
    // GetDeviceType asks again on its next call.
    if (SUCCEEDED(FTuner->GetAdditionalParam("ATV_DeviceType", &Reply.Value)) && Reply.Value.vt == VT_UI1)
        FDeviceType = Reply.Value.bVal;
}

HRESULT CATVControlWrapper::ApplyTunerSettings()
{
    return FTuner ? FTuner->ApplyTunerSettings() : E_POINTER;
}

bool CATVControlWrapper::IsSignalPresent()
{
    VARIANT_BOOL Present = VARIANT_FALSE;
    return FServer && SUCCEEDED(FServer->IsSignalPresent(&Present)) && Present != VARIANT_FALSE;
}

void CATVControlWrapper::SetTunerInputNum(int Index)
{
    if (FTuner && Index != FTuner->GetTunerInputNum())
        FTuner->SetTunerInputNumOnControl(Index);
}

int CATVControlWrapper::GetTunerInputCount()
{
    return FTuner ? FTuner->GetTunerInputCount() : 0;
}

String CATVControlWrapper::GetTunerInputName()
{
    return FTuner ? FTuner->GetTunerInputName() : String();
}

int CATVControlWrapper::GetAppliedTunerInputNum()
{
    return FTuner ? FTuner->GetAppliedTunerInputNum() : -1;
}

void CATVControlWrapper::SetTVTunerModeNum(int Mode)
{
    if (FServer)
        FServer->put_tvTunerModeNum(static_cast<ULONG>(Mode));
}

int CATVControlWrapper::GetTVTunerModeCount()
{
    ULONG Value = 0;
    return FServer && SUCCEEDED(FServer->get_tvTunerModeCount(&Value)) ? static_cast<int>(Value) : 0;
}

String CATVControlWrapper::GetTVTunerModeName()
{
    BSTR Name = nullptr;
    if (!FServer || FAILED(FServer->get_tvTunerModeName(&Name)))
        return String();
    return com::TakeText(Name);
}

int CATVControlWrapper::GetAppliedTVTunerModeNum()
{
    ULONG Value = 0;
    return FServer && SUCCEEDED(FServer->get_appliedTVTunerModeNum(&Value)) ? static_cast<int>(Value) : 0;
}

int CATVControlWrapper::GetTunerInputMode()
{
    ULONG Value = 0;
    return FServer && SUCCEEDED(FServer->get_tunerInputMode(&Value)) ? static_cast<int>(Value) : 0;
}

void CATVControlWrapper::SetTunerInputMode(int Mode)
{
    if (FServer)
        FServer->put_tunerInputMode(static_cast<ULONG>(Mode));
}

int CATVControlWrapper::GetChannelNum()
{
    LONG Value = 0;
    return FServer && SUCCEEDED(FServer->get_channelNum(&Value)) ? Value : 0;
}

bool CATVControlWrapper::SetChannelNum(int Channel)
{
    if (!FServer)
        return false;
    // A scan tunes channel after channel with the preview left as it is.
    if (FScanning || !FTuner)
        return SUCCEEDED(FServer->put_channelNum(Channel));
    // The preview has to be down before the channel changes, and it is started again whatever the
    // server answered; the value returned speaks for the restart alone.
    FTuner->SetPreview(false);
    FServer->put_channelNum(Channel);
    return FTuner->SetPreview(true);
}

int CATVControlWrapper::GetDeviceType()
{
    if (FDeviceType == 0)
        ReadDeviceType();
    return FDeviceType;
}

bool CATVControlWrapper::IsPropertyPageAvailable(int Kind)
{
    if (!FServer)
        return false;
    VARIANT_BOOL Available = VARIANT_FALSE;
    HRESULT Result = E_FAIL;
    switch (Kind)
    {
    case 0:
        Result = FServer->get_tunerPropertyPageAvailable(&Available);
        break;
    case 1:
        Result = FServer->get_encoderPropertyPageAvailable(&Available);
        break;
    case 2:
        Result = FServer->get_videoPropertyPageAvailable(&Available);
        break;
    case 3:
        Result = FServer->get_audioPropertyPageAvailable(&Available);
        break;
    default:
        return false;
    }
    // A failed query and a plain no give the same answer. The comparison is with VARIANT_FALSE
    // because VARIANT_TRUE is -1, not 1.
    return SUCCEEDED(Result) && Available != VARIANT_FALSE;
}

bool CATVControlWrapper::ShowPropertyPage(HWND Owner, int Kind)
{
    // Passing this test also means that FServer is set and Kind is 0 to 3, so the cases below use
    // the server without testing it.
    if (!IsPropertyPageAvailable(Kind))
        return false;
    ComPtr<IUnknown> Filter;
    ComPtr<IUnknown> PageSource;
    HRESULT Result = E_FAIL;
    switch (Kind)
    {
    case 1:
        Result = FServer->GetEncoderPropertyPage(&Filter, &PageSource);
        break;
    case 2:
        Result = FServer->GetVideoPropertyPage(&Filter, &PageSource);
        break;
    case 3:
        Result = FServer->GetAudioPropertyPage(&Filter, &PageSource);
        break;
    // Only kind 0 arrives here, and its page comes from the tuner control instead of the server.
    default:
        Result = FTuner ? FTuner->GetTunerPropertyPage(&Filter, &PageSource) : E_POINTER;
        break;
    }
    const bool Shown = SUCCEEDED(Result) && devices::ShowPropertyFrame(Owner, Filter.Get(), PageSource.Get());
    if (Shown && FTuner)
        FTuner->ResetFormats();
    return Shown;
}

// Refreshes Stored and returns it. Without a server, after a failed call or on a reply of another
// type it keeps its value, so the caller gets the last good answer, or the field's initial -1 when
// there was none.
int CATVControlWrapper::AskNumber(const char* Name, std::int32_t& Stored)
{
    if (!FServer)
        return Stored;
    OwnedBstr Key(Name);
    OwnedVariant Reply;
    if (SUCCEEDED(FServer->GetAdditionalParam(Key.Get(), &Reply.Value)) && Reply.Value.vt == VT_UI4)
        Stored = static_cast<std::int32_t>(Reply.Value.ulVal);
    return Stored;
}

// Unlike AskNumber this remembers nothing: a failed call or a reply that is no string gives an
// empty text, not the previous one.
String CATVControlWrapper::AskText(const char* Name)
{
    if (!FServer)
        return String();
    OwnedBstr Key(Name);
    OwnedVariant Reply;
    if (FAILED(FServer->GetAdditionalParam(Key.Get(), &Reply.Value)) || Reply.Value.vt != VT_BSTR)
        return String();
    return com::BstrToString(Reply.Value.bstrVal);
}

int CATVControlWrapper::GetAudioDevicesCount()
{
    if (GetDeviceType() != SeparateAudioDevice)
        return 0;
    // The field starts at -1 for "not known"; callers see 0 instead, which makes the range test in
    // SetAudioDeviceNum refuse any index.
    return std::max(0, AskNumber("ATV_AudioDevicesCount", FAudioDevicesCount));
}

int CATVControlWrapper::GetAudioDeviceNum()
{
    if (GetDeviceType() != SeparateAudioDevice)
        return FAudioDevice;
    return AskNumber("ATV_AudioDeviceNum", FAudioDevice);
}

int CATVControlWrapper::GetAppliedAudioDeviceNum()
{
    if (GetDeviceType() != SeparateAudioDevice)
        return FAppliedAudioDevice;
    return AskNumber("ATV_AppliedAudioDeviceNum", FAppliedAudioDevice);
}

String CATVControlWrapper::GetAudioDeviceName()
{
    return GetDeviceType() == SeparateAudioDevice ? AskText("ATV_AudioDeviceName") : String();
}

int CATVControlWrapper::GetAudioDeviceInputsCount()
{
    if (GetDeviceType() != SeparateAudioDevice)
        return 0;
    return std::max(0, AskNumber("ATV_AudioDeviceInputsCount", FAudioInputsCount));
}

int CATVControlWrapper::GetAudioDeviceInputNum()
{
    if (GetDeviceType() != SeparateAudioDevice)
        return FAudioInput;
    return AskNumber("ATV_AudioDeviceInputNum", FAudioInput);
}

int CATVControlWrapper::GetAppliedAudioDeviceInputNum()
{
    if (GetDeviceType() != SeparateAudioDevice)
        return FAppliedAudioInput;
    return AskNumber("ATV_AppliedAudioDeviceInputNum", FAppliedAudioInput);
}

String CATVControlWrapper::GetAudioDeviceInputName()
{
    return GetDeviceType() == SeparateAudioDevice ? AskText("ATV_AudioDeviceInputName") : String();
}

void CATVControlWrapper::SetAudioDeviceNum(int Index)
{
    // Without a server the count is 0 and the index is refused, so the FServer call at the end
    // runs only when there is one. The last comparison uses the number stored by the latest set or
    // read.
    if (GetDeviceType() != SeparateAudioDevice || Index < 0 || Index >= GetAudioDevicesCount() || Index == FAudioDevice)
        return;
    FAudioDevice = Index;
    // Inputs belong to a device, so what was known of the old one's is dropped. If FAudioInput
    // stayed 0, SetAudioDeviceInputNum(0) would take input 0 of the new device as already chosen
    // and send nothing.
    FAudioInputsCount = -1;
    FAudioInput = -1;
    OwnedBstr Key("ATV_AudioDeviceNum");
    OwnedVariant Value(VT_I4);
    Value.Value.lVal = Index;
    FServer->SetAdditionalParam(Key.Get(), Value.Value);
}

void CATVControlWrapper::SetAudioDeviceInputNum(int Index)
{
    // The count is asked for here, after any device change, so the limit is not taken from the
    // previous device's stored count. It also refuses the index when there is no server.
    if (GetDeviceType() != SeparateAudioDevice || Index < 0 || Index >= GetAudioDeviceInputsCount() ||
        Index == FAudioInput)
        return;
    FAudioInput = Index;
    OwnedBstr Key("ATV_AudioDeviceInputNum");
    OwnedVariant Value(VT_I4);
    Value.Value.lVal = Index;
    FServer->SetAdditionalParam(Key.Get(), Value.Value);
}

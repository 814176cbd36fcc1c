/*
 * Adapts COM calls to the tuning engine in FEngine, which holds the tuner state; the methods here
 * keep none of their own. A getter tests its out pointer before it asks the engine, then hands the
 * value over through com::Out, or through OutText for names. Setters for tuner mode, input type,
 * country, tuning space and video standard change pending values, while the "applied" getters read
 * separate ones, so a value just put need not be the one in force. GetLastError and
 * SetAdditionalParam go through the device base class instead.
 */
#include "analog/CVantorATV.h"

#include "com/Bstr.h"
#include "com/Property.h"

namespace
{
// Finishes a name getter. The text comes by reference, so it already holds what the engine call in
// the caller's argument list wrote. A failure leaves *out untouched, and any success code becomes
// S_OK.
HRESULT OutText(BSTR* out, HRESULT found, const std::string& text)
{
    if (!out)
        return E_POINTER;
    if (FAILED(found))
        return found;
    *out = com::StringToBstr(text);
    return S_OK;
}
} // namespace

// The base gets a reference to FEngine before that member is constructed, so the base constructor
// may bind it but must not use it. The connection points are members too, hence their registration
// in the body, when they exist.
CVantorATV::CVantorATV() : DeviceImpl(FEngine)
{
    AddConnectionPoint(FPropertyNotify);
    AddConnectionPoint(FDeviceEvents);
}

CVantorATV::~CVantorATV() = default;

const ClassRegistration& CVantorATV::GetRegistration()
{
    // Built once, on the first call, and shared afterwards; the language makes this initialization
    // thread-safe.
    static const ClassRegistration registration = [] {
        const std::string library = com::GuidToString(LIBID_QELVantorATV);
        ClassRegistration r;
        r.ProgId = "QELVantorATV.VantorATV.1";
        r.VersionIndependentProgId = "QELVantorATV.VantorATV";
        r.Description = "CVantorATV Object";
        r.ThreadingModel = "apartment";
        r.TypeLib = LIBID_QELVantorATV;
        r.TypeLibVersion = "1.0";
        r.TypeLibName = "QELVantorATV 1.0 Type Library";
        r.Subkeys = {"Programmable"};
        // The two AppID keys refer to each other: the one named by the library GUID carries the
        // server name, the one named by the DLL carries that GUID.
        r.Extra = {{"AppID\\" + library, "", "QELVantorATV"}, {"AppID\\QELVantorATV.DLL", "AppID", library}};
        return r;
    }();
    return registration;
}

HRESULT CVantorATV::InterfaceSupportsErrorInfo(REFIID riid)
{
    // S_FALSE also covers IQELVantorDevice: rich error information is promised for the tuning
    // interface alone.
    return riid == IID_IVantorATV ? S_OK : S_FALSE;
}

HRESULT CVantorATV::IsSignalPresent(VARIANT_BOOL* pPresent)
{
    if (!pPresent)
        return E_POINTER;
    return com::Out(pPresent, FEngine.IsSignalPresent());
}

HRESULT CVantorATV::AutoTune(LONG* pFoundSignal)
{
    // Checked first so that a null pointer does not start a tuning run whose result nobody could
    // receive.
    if (!pFoundSignal)
        return E_POINTER;
    return com::Out(pFoundSignal, FEngine.AutoTune());
}

HRESULT CVantorATV::ManualTune(LONG frequency)
{
    // The caller gets S_OK whatever the tuner made of the frequency; success here means that the
    // request was passed on.
    FEngine.ManualTune(frequency);
    return S_OK;
}

HRESULT CVantorATV::StoreTune()
{
    FEngine.StoreTune();
    return S_OK;
}

HRESULT CVantorATV::get_tvTunerModeCount(ULONG* pCount)
{
    return pCount ? com::Out(pCount, FEngine.TunerModeCount()) : E_POINTER;
}

HRESULT CVantorATV::get_tvTunerModeNum(ULONG* pNum)
{
    return pNum ? com::Out(pNum, FEngine.PendingTunerMode()) : E_POINTER;
}

HRESULT CVantorATV::put_tvTunerModeNum(ULONG num)
{
    // The index is not range-checked here. It is read back by get_tvTunerModeNum, not by
    // get_appliedTVTunerModeNum.
    FEngine.SetPendingTunerMode(num);
    return S_OK;
}

HRESULT CVantorATV::get_tvTunerModeName(BSTR* pName)
{
    std::string name;
    // With a null pName the conditional skips the engine and OutText answers E_POINTER; otherwise
    // the engine fills name and its result decides whether a BSTR is made.
    return OutText(pName, pName ? FEngine.TunerModeName(name) : E_POINTER, name);
}

HRESULT CVantorATV::get_appliedTVTunerModeNum(ULONG* pNum)
{
    return pNum ? com::Out(pNum, FEngine.AppliedTunerMode()) : E_POINTER;
}

HRESULT CVantorATV::get_tunerInputMode(ULONG* pMode)
{
    return pMode ? com::Out(pMode, FEngine.PendingInputType()) : E_POINTER;
}

HRESULT CVantorATV::put_tunerInputMode(ULONG mode)
{
    // Unlike the other pending settings, the input type has no applied counterpart in this
    // interface.
    FEngine.SetPendingInputType(mode);
    return S_OK;
}

HRESULT CVantorATV::get_countryCodeCount(ULONG* pCount)
{
    return pCount ? com::Out(pCount, FEngine.CountryCount()) : E_POINTER;
}

HRESULT CVantorATV::get_countryCodeNum(ULONG* pNum)
{
    return pNum ? com::Out(pNum, FEngine.PendingCountry()) : E_POINTER;
}

HRESULT CVantorATV::put_countryCodeNum(ULONG num)
{
    // The engine's result is returned, so an index outside the table reaches the caller as an
    // error. Since this also picks a pending video standard, a caller who wants another standard
    // must put it after the country.
    return FEngine.SetPendingCountry(num);
}

HRESULT CVantorATV::get_countryCodeName(BSTR* pName)
{
    std::string name;
    return OutText(pName, pName ? FEngine.CountryName(name) : E_POINTER, name);
}

HRESULT CVantorATV::get_countryCodeValue(ULONG* pCode)
{
    if (!pCode)
        return E_POINTER;
    // A local receives the code so that *pCode stays unchanged when the engine fails.
    ULONG code = 0;
    if (const HRESULT hr = FEngine.CountryCode(code); FAILED(hr))
        return hr;
    *pCode = code;
    return S_OK;
}

HRESULT CVantorATV::get_countryTuningSpaceEnabled(VARIANT_BOOL* pEnabled)
{
    return pEnabled ? com::Out(pEnabled, FEngine.PendingTuningSpace()) : E_POINTER;
}

HRESULT CVantorATV::put_countryTuningSpaceEnabled(VARIANT_BOOL enabled)
{
    // Any non-zero value counts as true, so 1 works as well as VARIANT_TRUE (-1).
    FEngine.SetPendingTuningSpace(enabled != VARIANT_FALSE);
    return S_OK;
}

HRESULT CVantorATV::get_appliedCountryCodeNum(ULONG* pNum)
{
    return pNum ? com::Out(pNum, FEngine.AppliedCountry()) : E_POINTER;
}

HRESULT CVantorATV::get_appliedCountryTuningSpaceEnabled(VARIANT_BOOL* pEnabled)
{
    return pEnabled ? com::Out(pEnabled, FEngine.AppliedTuningSpace()) : E_POINTER;
}

HRESULT CVantorATV::get_channelNum(LONG* pChannel)
{
    return pChannel ? com::Out(pChannel, FEngine.Channel()) : E_POINTER;
}

HRESULT CVantorATV::put_channelNum(LONG channel)
{
    // Passes S_FALSE through when there is no tuner; a caller testing with SUCCEEDED would take
    // that for a completed tune.
    return FEngine.SetChannel(channel);
}

HRESULT CVantorATV::get_channelNumMin(LONG* pMin)
{
    if (!pMin)
        return E_POINTER;
    // One engine call serves both limits. Null marks the limit not wanted, so ChannelRange must go
    // on accepting null for either argument.
    FEngine.ChannelRange(pMin, nullptr);
    return S_OK;
}

HRESULT CVantorATV::get_channelNumMax(LONG* pMax)
{
    if (!pMax)
        return E_POINTER;
    FEngine.ChannelRange(nullptr, pMax);
    return S_OK;
}

HRESULT CVantorATV::get_channelVideoFrequency(LONG* pFrequency)
{
    return pFrequency ? com::Out(pFrequency, FEngine.VideoFrequency()) : E_POINTER;
}

HRESULT CVantorATV::get_channelAudioFrequency(LONG* pFrequency)
{
    return pFrequency ? com::Out(pFrequency, FEngine.AudioFrequency()) : E_POINTER;
}

HRESULT CVantorATV::get_channelVideoFrequencyDefault(LONG* pFrequency)
{
    return pFrequency ? com::Out(pFrequency, FEngine.DefaultVideoFrequency()) : E_POINTER;
}

HRESULT CVantorATV::get_videoStandardCount(ULONG* pCount)
{
    return pCount ? com::Out(pCount, FEngine.VideoStandardCount()) : E_POINTER;
}

HRESULT CVantorATV::get_videoStandardNum(ULONG* pNum)
{
    return pNum ? com::Out(pNum, FEngine.PendingVideoStandard()) : E_POINTER;
}

HRESULT CVantorATV::put_videoStandardNum(ULONG num)
{
    FEngine.SetPendingVideoStandard(num);
    return S_OK;
}

HRESULT CVantorATV::get_videoStandardName(BSTR* pName)
{
    std::string name;
    return OutText(pName, pName ? FEngine.VideoStandardName(name) : E_POINTER, name);
}

HRESULT CVantorATV::get_appliedVideoStandardNum(ULONG* pNum)
{
    return pNum ? com::Out(pNum, FEngine.AppliedVideoStandard()) : E_POINTER;
}

HRESULT CVantorATV::get_tunerPropertyPageAvailable(VARIANT_BOOL* pAvailable)
{
    // The four availability getters differ just in the PageFilter value. The tuner has a flag here
    // but no matching page method in this interface.
    return pAvailable ? com::Out(pAvailable, FEngine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Tuner))
                      : E_POINTER;
}

HRESULT CVantorATV::get_videoPropertyPageAvailable(VARIANT_BOOL* pAvailable)
{
    return pAvailable ? com::Out(pAvailable, FEngine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Video))
                      : E_POINTER;
}

HRESULT CVantorATV::get_encoderPropertyPageAvailable(VARIANT_BOOL* pAvailable)
{
    return pAvailable ? com::Out(pAvailable, FEngine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Encoder))
                      : E_POINTER;
}

HRESULT CVantorATV::get_audioPropertyPageAvailable(VARIANT_BOOL* pAvailable)
{
    return pAvailable ? com::Out(pAvailable, FEngine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Audio))
                      : E_POINTER;
}

HRESULT CVantorATV::GetVideoPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    // Both pointers are forwarded unchecked because pIFilter is optional; the engine has to tell a
    // permitted null from a wrong one.
    return FEngine.GetFilterPropertyPage(CATVTunerDevice::PageFilter::Video, pIFilter, pIPropPage);
}

HRESULT CVantorATV::GetEncoderPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    return FEngine.GetFilterPropertyPage(CATVTunerDevice::PageFilter::Encoder, pIFilter, pIPropPage);
}

HRESULT CVantorATV::GetAudioPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    return FEngine.GetFilterPropertyPage(CATVTunerDevice::PageFilter::Audio, pIFilter, pIPropPage);
}

HRESULT CVantorATV::GetLastError(LONG* pNumber, BSTR* pText)
{
    // The qualified name is needed: an unqualified call would find this override again and recurse
    // without end.
    return DeviceImpl::GetLastError(pNumber, pText);
}

HRESULT CVantorATV::SetAdditionalParam(BSTR ParamName, VARIANT ParamValue)
{
    return DeviceImpl::SetAdditionalParam(ParamName, ParamValue);
}

HRESULT CVantorATV::GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue)
{
    if (!ParamValue)
        return E_POINTER;
    // Asks the engine directly, unlike the two methods above, so its HRESULT for an unknown or
    // unreadable parameter is returned as it is.
    return FEngine.GetAdditionalParam(com::BstrToString(ParamName), ParamValue);
}

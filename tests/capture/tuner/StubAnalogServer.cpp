// The stand-in for the analog capture server: IVantorATV answers E_NOTIMPL, the device interface
// follows its script. Entered in the in-process class table under the real server's class id.
#include "StubDevice.h"
#include "analog/IVantorATV.h"
#include "com/ComObject.h"
#include "com/ObjectMap.h"

namespace tuner_stubs
{
// Joins the scripted device with the analog interface in one object. IDispatch is reachable
// through both bases, so the interface list names IVantorATV as the path to it. Methods that both
// bases declare are overridden here and passed on to StubDevice, which gives the same answer
// whichever interface the caller holds.
class StubAnalogServer : public ComObjectRoot, public StubDevice, public IVantorATV
{
public:
    using Interfaces = InterfaceList<IVantorATV, IQELVantorDevice, InterfaceVia<IDispatch, IVantorATV>>;

    // Each instance works on the one script that AnalogScript() returns, so a test can prepare the
    // answers before the control creates the server and read the recorded calls afterwards without
    // ever holding the object.
    StubAnalogServer() : StubDevice(AnalogScript()) {}

    // Turns the script's FailCreation into a failed creation, which is how the detection tests get
    // a missing analog server. The flag is read once, while the object is being created; setting
    // it later does not affect a server that already exists.
    HRESULT FinalConstruct()
    {
        // The script is shared with the test, which may run on another thread than the one
        // creating the server, so the flag is read under the script's lock.
        std::lock_guard guard(FScript.Lock);
        return FScript.FailCreation ? E_FAIL : S_OK;
    }

    // The four IDispatch methods are pure in IVantorATV, and the versions in StubDevice do not
    // fill them in, as it is a separate base. Without these overrides the class would stay
    // abstract.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override { return StubDevice::GetTypeInfoCount(pctinfo); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** p) override
    {
        // The qualified name is needed here and in the other forwarding methods: an unqualified
        // call would find this override again and recurse without end.
        return StubDevice::GetTypeInfo(i, l, p);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override
    {
        return StubDevice::GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                                     UINT* a) override
    {
        return StubDevice::Invoke(d, r, l, f, p, v, e, a);
    }

    // From here to GetAudioPropertyPage the methods refuse without touching their out parameters,
    // so a caller's variable keeps the value it had. They record nothing in the script either; a
    // test that needs one of them to answer has to give it a body first.
    HRESULT STDMETHODCALLTYPE IsSignalPresent(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AutoTune(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ManualTune(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE StoreTune() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tvTunerModeCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tvTunerModeNum(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_tvTunerModeNum(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tvTunerModeName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_appliedTVTunerModeNum(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tunerInputMode(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_tunerInputMode(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_countryCodeCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_countryCodeNum(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_countryCodeNum(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_countryCodeName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_countryCodeValue(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_countryTuningSpaceEnabled(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_countryTuningSpaceEnabled(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_appliedCountryCodeNum(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_appliedCountryTuningSpaceEnabled(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_channelNum(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_channelNum(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_channelNumMin(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_channelNumMax(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_channelVideoFrequency(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_channelAudioFrequency(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_channelVideoFrequencyDefault(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_videoStandardCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_videoStandardNum(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_videoStandardNum(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_videoStandardName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_appliedVideoStandardNum(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tunerPropertyPageAvailable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_videoPropertyPageAvailable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_encoderPropertyPageAvailable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_audioPropertyPageAvailable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVideoPropertyPage(IUnknown**, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetEncoderPropertyPage(IUnknown**, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAudioPropertyPage(IUnknown**, IUnknown**) override { return E_NOTIMPL; }
    // Within this class the plain name GetLastError means this member and not the Windows
    // function, which has to be written ::GetLastError.
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) override
    {
        // Both interfaces report the same scripted error, so it does not matter through which one
        // the control asks.
        return StubDevice::GetLastError(pNumber, pText);
    }
    // The variant is passed by value, but a string inside it still belongs to the caller, who
    // clears it after the call; it must not be freed here.
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override
    {
        // The forwarding keeps one record for both interfaces: the tests look for entries such as
        // Set:DumpFileName in the script, whichever interface the control used.
        return StubDevice::SetAdditionalParam(ParamName, ParamValue);
    }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override
    {
        // Recorded like the setter, under Get: and the name, which lets the members test tell a
        // parameter asked of the server from one the control answers itself.
        return StubDevice::GetAdditionalParam(ParamName, ParamValue);
    }
};
// The tests never name StubAnalogServer; the control gets it by asking for this class id, so the
// entry is the only link between the two.
QEL_OBJECT_ENTRY_AUTO(CLSID_CVantorATV, StubAnalogServer);
} // namespace tuner_stubs

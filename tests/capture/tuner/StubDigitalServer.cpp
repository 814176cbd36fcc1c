// The stand-in for the digital capture server: IVantorDTV answers E_NOTIMPL (but deviceMask), the device interface
// follows its script. Entered in the in-process class table under the real server's class id.
#include "StubDevice.h"
#include "com/ComObject.h"
#include "com/ObjectMap.h"
#include "digital/IVantorDTV.h"

namespace tuner_stubs
{
// Joins two interfaces that each bring their own IDispatch, so Interfaces has to name the one a
// query for IDispatch gets: the one reached through IVantorDTV. Behaviour comes from StubDevice;
// the overrides here mostly forward to it.
class StubDigitalServer : public ComObjectRoot, public StubDevice, public IVantorDTV
{
public:
    using Interfaces = InterfaceList<IVantorDTV, IQELVantorDevice, InterfaceVia<IDispatch, IVantorDTV>>;

    // Instances share the one DigitalScript, so state such as DeviceNum outlives an object and
    // meets the next one, until Reset.
    StubDigitalServer() : StubDevice(DigitalScript()) {}

    // The flag is read but not used up: while FailCreation is set, each further attempt gets
    // E_FAIL as well. A test has to set it before the object is made.
    HRESULT FinalConstruct()
    {
        std::lock_guard guard(FScript.Lock);
        return FScript.FailCreation ? E_FAIL : S_OK;
    }

    // Overridden here because StubDevice's version fills only the slots of its own base; the
    // IDispatch slots that come with IVantorDTV would stay pure and the class could not be
    // created.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override { return StubDevice::GetTypeInfoCount(pctinfo); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** p) override
    {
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

    HRESULT STDMETHODCALLTYPE put_workMode(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_workMode(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_deviceMask(LONG mask) override
    {
        // Comes before the guard because Note locks too. The journal keeps each put, as
        // "deviceMask=5" for 5, while DeviceMask keeps only the latest.
        FScript.Note("deviceMask=" + std::to_string(mask));
        std::lock_guard guard(FScript.Lock);
        FScript.DeviceMask = mask;
        return S_OK;
    }
    // Leaves the out parameter unwritten, as do the other E_NOTIMPL methods, so callers must check
    // the result before reading it. A test reads the mask from the script instead.
    HRESULT STDMETHODCALLTYPE get_deviceMask(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_digitalTVType(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_signalStrength(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_signalQuality(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tunerPropertyPageAvailable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_videoPropertyPageAvailable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVideoPropertyPage(IUnknown**, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetATSCInterface(IATSCSettings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDVBSInterface(IDVBSSettings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDVBTInterface(IDVBTSettings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDVBCInterface(IDVBCSettings**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override
    {
        return StubDevice::SetAdditionalParam(ParamName, ParamValue);
    }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override
    {
        return StubDevice::GetAdditionalParam(ParamName, ParamValue);
    }
};
QEL_OBJECT_ENTRY_AUTO(CLSID_CVantorDTV, StubDigitalServer);
} // namespace tuner_stubs

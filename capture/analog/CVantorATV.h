/*
 * Declares a COM object that puts two interfaces in front of one engine held by value. Tuning
 * calls arrive through IVantorATV, early or late bound, and are forwarded to FEngine by this
 * class; device calls arrive through IQELVantorDevice and are handled by the CQELVantorDeviceImpl
 * base, which works on the same FEngine by reference. A change made through one interface
 * therefore acts on the state the other one sees. Members that both interfaces share are
 * overridden once here and serve both.
 */
#pragma once
// The analog capture server's one class (ProgID "QELVantorATV.VantorATV"): IVantorATV, its default
// interface, for tuning; IQELVantorDevice, through which the tuner control drives it; connection
// points for property notifications and the device event interface (neither ever fires). Both
// interfaces end in the one device engine the object holds.

#include "analog/CATVTunerDevice.h"
#include "analog/IVantorATV.h"
#include "com/ComObject.h"
#include "com/ConnectionPointContainerImpl.h"
#include "com/DispatchTable.h"
#include "com/Registration.h"
#include "com/SupportErrorInfo.h"
#include "common/CQELVantorDeviceImpl.h"

// The device base takes this class, the interface and the engine type as template arguments.
// IUnknown is inherited along several paths, so a conversion to it must go by way of one named
// interface; the Interfaces list does the same for IDispatch by routing it through IVantorATV. An
// interface added as a base must also be added to that list.
class CVantorATV : public ComObjectRoot,
                   public com::DispatchImpl<IVantorATV>,
                   public CQELVantorDeviceImpl<CVantorATV, IQELVantorDevice, CATVTunerDevice>,
                   public ConnectionPointContainerImpl,
                   public ISupportErrorInfo
{
public:
    using Interfaces = InterfaceList<IVantorATV, InterfaceVia<IDispatch, IVantorATV>, IQELVantorDevice,
                                     IConnectionPointContainer, ISupportErrorInfo>;

    CVantorATV();
    // Members go before bases, so FEngine is already destroyed when the device base's destructor
    // runs; that destructor must not touch the engine.
    ~CVantorATV();

    // Returns a reference to a function-local static, valid without an object and not to be freed.
    static const ClassRegistration& GetRegistration();

    // IVantorATV
    HRESULT STDMETHODCALLTYPE IsSignalPresent(VARIANT_BOOL* pPresent) override;
    HRESULT STDMETHODCALLTYPE AutoTune(LONG* pFoundSignal) override;
    HRESULT STDMETHODCALLTYPE ManualTune(LONG frequency) override;
    // Takes no argument: what is stored depends on the engine's state after the earlier tuning
    // calls.
    HRESULT STDMETHODCALLTYPE StoreTune() override;
    HRESULT STDMETHODCALLTYPE get_tvTunerModeCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_tvTunerModeNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_tvTunerModeNum(ULONG num) override;
    // Takes no index; the engine's state decides which entry is named. The new BSTR belongs to the
    // caller.
    HRESULT STDMETHODCALLTYPE get_tvTunerModeName(BSTR* pName) override;
    // Reads the applied value, which a put of the pending mode does not set directly.
    HRESULT STDMETHODCALLTYPE get_appliedTVTunerModeNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputMode(ULONG* pMode) override;
    HRESULT STDMETHODCALLTYPE put_tunerInputMode(ULONG mode) override;
    HRESULT STDMETHODCALLTYPE get_countryCodeCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_countryCodeNum(ULONG* pNum) override;
    // Can fail, unlike the other pending setters, which answer S_OK.
    HRESULT STDMETHODCALLTYPE put_countryCodeNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_countryCodeName(BSTR* pName) override;
    HRESULT STDMETHODCALLTYPE get_countryCodeValue(ULONG* pCode) override;
    HRESULT STDMETHODCALLTYPE get_countryTuningSpaceEnabled(VARIANT_BOOL* pEnabled) override;
    HRESULT STDMETHODCALLTYPE put_countryTuningSpaceEnabled(VARIANT_BOOL enabled) override;
    HRESULT STDMETHODCALLTYPE get_appliedCountryCodeNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE get_appliedCountryTuningSpaceEnabled(VARIANT_BOOL* pEnabled) override;
    HRESULT STDMETHODCALLTYPE get_channelNum(LONG* pChannel) override;
    // Acts at once and has no pending stage, so get_channelNum has no applied twin.
    HRESULT STDMETHODCALLTYPE put_channelNum(LONG channel) override;
    HRESULT STDMETHODCALLTYPE get_channelNumMin(LONG* pMin) override;
    HRESULT STDMETHODCALLTYPE get_channelNumMax(LONG* pMax) override;
    HRESULT STDMETHODCALLTYPE get_channelVideoFrequency(LONG* pFrequency) override;
    HRESULT STDMETHODCALLTYPE get_channelAudioFrequency(LONG* pFrequency) override;
    HRESULT STDMETHODCALLTYPE get_channelVideoFrequencyDefault(LONG* pFrequency) override;
    HRESULT STDMETHODCALLTYPE get_videoStandardCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_videoStandardNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_videoStandardNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_videoStandardName(BSTR* pName) override;
    // Compare with get_videoStandardNum to see whether a pending standard is still waiting to take
    // effect.
    HRESULT STDMETHODCALLTYPE get_appliedVideoStandardNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE get_tunerPropertyPageAvailable(VARIANT_BOOL* pAvailable) override;
    HRESULT STDMETHODCALLTYPE get_videoPropertyPageAvailable(VARIANT_BOOL* pAvailable) override;
    HRESULT STDMETHODCALLTYPE get_encoderPropertyPageAvailable(VARIANT_BOOL* pAvailable) override;
    HRESULT STDMETHODCALLTYPE get_audioPropertyPageAvailable(VARIANT_BOOL* pAvailable) override;
    // On success the caller owns a reference to each non-null pointer returned and must release
    // it.
    HRESULT STDMETHODCALLTYPE GetVideoPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    HRESULT STDMETHODCALLTYPE GetEncoderPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    HRESULT STDMETHODCALLTYPE GetAudioPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    // These three answer both interfaces alike; an audio name whose pending index lies outside its
    // list gives E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) override;
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override;
    // ParamValue must not be null; that is tested before the name is converted.
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override;

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // The engine, for the server's own tests.
    CATVTunerDevice& Engine() { return FEngine; }

private:
    using DeviceImpl = CQELVantorDeviceImpl<CVantorATV, IQELVantorDevice, CATVTunerDevice>;

    // Declared before the connection points, so it is constructed before them and destroyed after
    // them. The device base keeps referring to this very object, so it must not be replaced by
    // another instance.
    CATVTunerDevice FEngine;
    // A connection point must also be passed to AddConnectionPoint in the constructor; declaring
    // it here does not register it with the container.
    ConnectionPoint FPropertyNotify{this, IID_IPropertyNotifySink};
    ConnectionPoint FDeviceEvents{this, IID__IQELVantorDeviceEvents};
};

// The late-bound members of IVantorATV (not: the property-page getters and GetLastError, which
// have two results).
const com::DispatchTable<IVantorATV>& QelDispatchTable(IVantorATV*);

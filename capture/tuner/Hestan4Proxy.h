/*
 * Gives code on a foreign thread an object with the same interface as the control, so that it
 * calls the control as it would directly. The class holds nothing but overrides: the constructors
 * and the thread switch, CallOnOwner, come from the ThreadProxy base, and each override only
 * states which member to call with which arguments.
 */
#pragma once
// The proxy of IHestan4 for another thread (Marshal.h): every member, the event timer's _OnTimer
// among them, runs on the thread that owns the control while the caller waits. Registered by the
// control's module.

#include "com/ThreadProxy.h"
#include "tuner/IHestan4.h"

// Has no fields of its own, so any state it needs lives in ThreadProxy. Every pure member of
// IHestan4 needs an override here: a member added to the interface leaves this class abstract, and
// it cannot be created until the matching forwarder exists.
class Hestan4Proxy final : public ThreadProxy<IHestan4>
{
public:
    using ThreadProxy::ThreadProxy;

    // The IDispatch members are forwarded like the rest because IHestan4 is a dual interface, and
    // script hosts reach the control through them. The IUnknown members are not declared here and
    // are left to the base.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // From here on the order is that of IHestan4. The vtable layout is fixed by the interface, not
    // by this list, but the same order makes a gap easy to spot.
    HRESULT STDMETHODCALLTYPE DetectTuners(LONG tunerTypeMask) override;
    HRESULT STDMETHODCALLTYPE ReleaseTuners() override;
    HRESULT STDMETHODCALLTYPE StartTuner() override;
    HRESULT STDMETHODCALLTYPE StopTuner() override;
    HRESULT STDMETHODCALLTYPE ApplyTunerSettings() override;
    HRESULT STDMETHODCALLTYPE StartPreview(BYTE previewMode) override;
    HRESULT STDMETHODCALLTYPE StopPreview() override;
    HRESULT STDMETHODCALLTYPE PausePreview() override;
    HRESULT STDMETHODCALLTYPE ResumePreview() override;
    HRESULT STDMETHODCALLTYPE get_previewMode(BYTE* pVal) override;
    HRESULT STDMETHODCALLTYPE StartRecord() override;
    HRESULT STDMETHODCALLTYPE StopRecord() override;
    HRESULT STDMETHODCALLTYPE PauseRecord() override;
    HRESULT STDMETHODCALLTYPE ResumeRecord() override;
    HRESULT STDMETHODCALLTYPE GetControlInterface(LONG controlType, IUnknown** controlInterface) override;
    HRESULT STDMETHODCALLTYPE get_tunerCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_tunerNum(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerType(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerStarted(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerPreviewOn(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerRecordOn(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_tunerInputNum(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesInfoEnabled(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerSuccessFramesCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_appliedTunerNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_appliedTunerInputNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_recordFileName(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_recordFileName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL newVal) override;
    HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR newVal) override;
    // These four have no effect in the control, yet they are part of the interface and so must be
    // forwarded as well.
    HRESULT STDMETHODCALLTYPE get_registryInfoSaveEnabled(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE put_registryInfoSaveEnabled(VARIANT_BOOL newVal) override;
    HRESULT STDMETHODCALLTYPE get_registryInfoKey(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_registryInfoKey(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_operation(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pVal, BSTR* pSystemLastError) override;
    HRESULT STDMETHODCALLTYPE GetTunerPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    // Not meant for hosts, but it has to be in the interface: the control's timer thread can reach
    // the owning thread only through a member that this proxy forwards.
    HRESULT STDMETHODCALLTYPE _OnTimer() override;
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override;
};

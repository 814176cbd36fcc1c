/*
 * Carries each IHestan4 call over to the control's own thread. A method packs its arguments into a
 * lambda that makes the same call on the IHestan4 it is given, and CallOnOwner runs that lambda
 * and supplies the HRESULT. No method checks or converts an argument, so the rules for null
 * pointers and ranges are those of the control itself. Out pointers are passed through and filled
 * in place, which works because the caller stays blocked until the call is done. For the same
 * reason a caller must not hold a lock that the owning thread needs to finish the call.
 */
#include "tuner/Hestan4Proxy.h"

HRESULT Hestan4Proxy::GetTypeInfoCount(UINT* pctinfo)
{
    return CallOnOwner([=](IHestan4* t) { return t->GetTypeInfoCount(pctinfo); });
}

HRESULT Hestan4Proxy::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo)
{
    return CallOnOwner([=](IHestan4* t) { return t->GetTypeInfo(iTInfo, lcid, ppTInfo); });
}

// The lambda captures by reference here because riid is itself a reference and the rest are still
// on the waiting caller's stack. This holds only as long as the call is synchronous; a version
// that returned early would leave the lambda with dangling references.
HRESULT Hestan4Proxy::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId)
{
    return CallOnOwner([&](IHestan4* t) { return t->GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId); });
}

HRESULT Hestan4Proxy::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                             VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    // Captures by reference as in GetIDsOfNames. The late-bound call is switched to the owning
    // thread once, as a whole, so the member it names already runs there and needs no second
    // switch.
    return CallOnOwner([&](IHestan4* t) {
        return t->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    });
}

// This is a request, so the wait covers only its acceptance by the control, which can take up to
// 20020 ms while an earlier operation ends. The detection itself goes on after the return;
// get_operation reads 0 when it is over. The same holds for the other requests down to
// ResumeRecord.
HRESULT Hestan4Proxy::DetectTuners(LONG tunerTypeMask)
{
    return CallOnOwner([=](IHestan4* t) { return t->DetectTuners(tunerTypeMask); });
}

HRESULT Hestan4Proxy::ReleaseTuners()
{
    return CallOnOwner([](IHestan4* t) { return t->ReleaseTuners(); });
}

HRESULT Hestan4Proxy::StartTuner()
{
    return CallOnOwner([](IHestan4* t) { return t->StartTuner(); });
}

HRESULT Hestan4Proxy::StopTuner()
{
    return CallOnOwner([](IHestan4* t) { return t->StopTuner(); });
}

// Unlike its neighbours this is not a request: the settings are applied within the call, so the
// caller is held until the server has dealt with them.
HRESULT Hestan4Proxy::ApplyTunerSettings()
{
    return CallOnOwner([](IHestan4* t) { return t->ApplyTunerSettings(); });
}

HRESULT Hestan4Proxy::StartPreview(BYTE previewMode)
{
    return CallOnOwner([=](IHestan4* t) { return t->StartPreview(previewMode); });
}

HRESULT Hestan4Proxy::StopPreview()
{
    return CallOnOwner([](IHestan4* t) { return t->StopPreview(); });
}

HRESULT Hestan4Proxy::PausePreview()
{
    return CallOnOwner([](IHestan4* t) { return t->PausePreview(); });
}

HRESULT Hestan4Proxy::ResumePreview()
{
    return CallOnOwner([](IHestan4* t) { return t->ResumePreview(); });
}

HRESULT Hestan4Proxy::get_previewMode(BYTE* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_previewMode(pVal); });
}

HRESULT Hestan4Proxy::StartRecord()
{
    return CallOnOwner([](IHestan4* t) { return t->StartRecord(); });
}

HRESULT Hestan4Proxy::StopRecord()
{
    return CallOnOwner([](IHestan4* t) { return t->StopRecord(); });
}

HRESULT Hestan4Proxy::PauseRecord()
{
    return CallOnOwner([](IHestan4* t) { return t->PauseRecord(); });
}

HRESULT Hestan4Proxy::ResumeRecord()
{
    return CallOnOwner([](IHestan4* t) { return t->ResumeRecord(); });
}

// The owning thread writes the interface pointer straight into the caller's variable, and the
// caller has to release what it gets.
HRESULT Hestan4Proxy::GetControlInterface(LONG controlType, IUnknown** controlInterface)
{
    return CallOnOwner([=](IHestan4* t) { return t->GetControlInterface(controlType, controlInterface); });
}

HRESULT Hestan4Proxy::get_tunerCount(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerCount(pVal); });
}

HRESULT Hestan4Proxy::get_tunerNum(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerNum(pVal); });
}

HRESULT Hestan4Proxy::put_tunerNum(LONG newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_tunerNum(newVal); });
}

// The BSTR is made during the call on the owning thread but belongs to the caller, who frees it.
HRESULT Hestan4Proxy::get_tunerName(BSTR* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerName(pVal); });
}

HRESULT Hestan4Proxy::get_tunerType(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerType(pVal); });
}

HRESULT Hestan4Proxy::get_tunerStarted(VARIANT_BOOL* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerStarted(pVal); });
}

HRESULT Hestan4Proxy::get_tunerPreviewOn(VARIANT_BOOL* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerPreviewOn(pVal); });
}

HRESULT Hestan4Proxy::get_tunerRecordOn(VARIANT_BOOL* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerRecordOn(pVal); });
}

HRESULT Hestan4Proxy::get_tunerInputCount(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerInputCount(pVal); });
}

HRESULT Hestan4Proxy::get_tunerInputNum(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerInputNum(pVal); });
}

HRESULT Hestan4Proxy::put_tunerInputNum(LONG newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_tunerInputNum(newVal); });
}

HRESULT Hestan4Proxy::get_tunerInputName(BSTR* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerInputName(pVal); });
}

HRESULT Hestan4Proxy::get_tunerDroppedFramesInfoEnabled(VARIANT_BOOL* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerDroppedFramesInfoEnabled(pVal); });
}

HRESULT Hestan4Proxy::get_tunerDroppedFramesCount(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerDroppedFramesCount(pVal); });
}

HRESULT Hestan4Proxy::get_tunerSuccessFramesCount(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_tunerSuccessFramesCount(pVal); });
}

HRESULT Hestan4Proxy::get_appliedTunerNum(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_appliedTunerNum(pVal); });
}

HRESULT Hestan4Proxy::get_appliedTunerInputNum(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_appliedTunerInputNum(pVal); });
}

// Only the BSTR pointer is captured, not its text. The string must stay alive until the call
// returns, which the waiting caller ensures. The other BSTR setters rely on this too.
HRESULT Hestan4Proxy::put_recordFileName(BSTR newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_recordFileName(newVal); });
}

HRESULT Hestan4Proxy::get_recordFileName(BSTR* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_recordFileName(pVal); });
}

HRESULT Hestan4Proxy::get_logFileEnabled(VARIANT_BOOL* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_logFileEnabled(pVal); });
}

HRESULT Hestan4Proxy::put_logFileEnabled(VARIANT_BOOL newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_logFileEnabled(newVal); });
}

HRESULT Hestan4Proxy::put_logFilePath(BSTR newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_logFilePath(newVal); });
}

HRESULT Hestan4Proxy::get_registryInfoSaveEnabled(VARIANT_BOOL* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_registryInfoSaveEnabled(pVal); });
}

HRESULT Hestan4Proxy::put_registryInfoSaveEnabled(VARIANT_BOOL newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_registryInfoSaveEnabled(newVal); });
}

HRESULT Hestan4Proxy::get_registryInfoKey(BSTR* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_registryInfoKey(pVal); });
}

HRESULT Hestan4Proxy::put_registryInfoKey(BSTR newVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->put_registryInfoKey(newVal); });
}

// Polling this for the end of a request makes a thread switch each time, and an answer has to wait
// until the owning thread is free to give it.
HRESULT Hestan4Proxy::get_operation(LONG* pVal)
{
    return CallOnOwner([=](IHestan4* t) { return t->get_operation(pVal); });
}

// Either pointer may be null and is then handed on as null; the control leaves out that part of
// the answer.
HRESULT Hestan4Proxy::GetLastError(LONG* pVal, BSTR* pSystemLastError)
{
    return CallOnOwner([=](IHestan4* t) { return t->GetLastError(pVal, pSystemLastError); });
}

HRESULT Hestan4Proxy::GetTunerPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    return CallOnOwner([=](IHestan4* t) { return t->GetTunerPropertyPage(pIFilter, pIPropPage); });
}

// The timer thread is held here until the tick has been handled, so one slow tick delays the next
// instead of overlapping it.
HRESULT Hestan4Proxy::_OnTimer()
{
    return CallOnOwner([](IHestan4* t) { return t->_OnTimer(); });
}

// The VARIANT is captured as a plain struct copy, without VariantCopy, so a string or object
// inside it remains the caller's and must outlive the call.
HRESULT Hestan4Proxy::SetAdditionalParam(BSTR ParamName, VARIANT ParamValue)
{
    return CallOnOwner([=](IHestan4* t) { return t->SetAdditionalParam(ParamName, ParamValue); });
}

// The result is written into the caller's own VARIANT from the owning thread; it must not be read
// or cleared elsewhere until this returns.
HRESULT Hestan4Proxy::GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue)
{
    return CallOnOwner([=](IHestan4* t) { return t->GetAdditionalParam(ParamName, ParamValue); });
}

// The dispatch table of IHestan4. Left out, so called through the interface only: the members
// with two results (GetLastError, GetTunerPropertyPage). StartPreview takes its preview mode as an
// optional argument: left out it is 0.
#include "com/DispatchTable.h"
#include "com/ValueHolders.h"
#include "tuner/CHestan4.h"

namespace
{
// Late-bound calls to StartPreview come through this hand-written step because its one argument
// may be left out. With no argument the mode is 0, with one it is converted to a byte, and any
// other count is refused before the control is called. The member's own result goes back
// unchanged, so a busy or failed request looks the same as through the interface.
HRESULT InvokeStartPreview(IHestan4* target, DISPPARAMS* params, VARIANT*, UINT* argErr)
{
    if (params->cArgs == 0)
        return target->StartPreview(0);
    if (params->cArgs != 1)
        return DISP_E_BADPARAMCOUNT;
    // The conversion writes into a variant of its own, so the caller's argument stays as it was
    // passed. A script's 32-bit integer 1 or its string "1" both arrive as the byte 1, while 300
    // does not fit a byte and makes the conversion fail.
    com::OwnedVariant mode;
    if (FAILED(VariantChangeType(&mode.Value, &params->rgvarg[0], 0, VT_UI1)))
    {
        // The index counts within rgvarg, and with a single argument it can only be 0. A caller
        // may pass no place for it.
        if (argErr)
            *argErr = 0;
        // Every failed conversion is answered with this one code, a value out of range included.
        return DISP_E_TYPEMISMATCH;
    }
    return target->StartPreview(mode.Value.bVal);
}
} // namespace

// The parameter is never read: its type alone picks this overload for the interface. The table is
// a local static, so it is built once, on the first call, and the returned reference stays good
// for later calls.
const com::DispatchTable<IHestan4>& QelDispatchTable(IHestan4*)
{
    using I = IHestan4;
    // Each entry ties a DISPID and a name to a member, and a property that can be read and written
    // has two entries with the same DISPID and name, one for each direction. The direction must
    // therefore match: logFilePath has a put entry only and tunerCount a get entry only.
    // StartPreview is listed with its own invoke function, since its argument is optional. A
    // member added to the interface cannot be reached late-bound until it has an entry here.
    static const com::DispatchTable<I> table{
        com::Method<&I::DetectTuners>(DISPID_HESTAN4_DetectTuners, "DetectTuners"),
        com::Method<&I::ReleaseTuners>(DISPID_HESTAN4_ReleaseTuners, "ReleaseTuners"),
        com::Method<&I::StartTuner>(DISPID_HESTAN4_StartTuner, "StartTuner"),
        com::Method<&I::StopTuner>(DISPID_HESTAN4_StopTuner, "StopTuner"),
        com::Method<&I::ApplyTunerSettings>(DISPID_HESTAN4_ApplyTunerSettings, "ApplyTunerSettings"),
        com::DispatchMember<I>{DISPID_HESTAN4_StartPreview, "StartPreview", DISPATCH_METHOD, &InvokeStartPreview},
        com::Method<&I::StopPreview>(DISPID_HESTAN4_StopPreview, "StopPreview"),
        com::Method<&I::PausePreview>(DISPID_HESTAN4_PausePreview, "PausePreview"),
        com::Method<&I::ResumePreview>(DISPID_HESTAN4_ResumePreview, "ResumePreview"),
        com::PropertyGet<&I::get_previewMode>(DISPID_HESTAN4_previewMode, "previewMode"),
        com::Method<&I::StartRecord>(DISPID_HESTAN4_StartRecord, "StartRecord"),
        com::Method<&I::StopRecord>(DISPID_HESTAN4_StopRecord, "StopRecord"),
        com::Method<&I::PauseRecord>(DISPID_HESTAN4_PauseRecord, "PauseRecord"),
        com::Method<&I::ResumeRecord>(DISPID_HESTAN4_ResumeRecord, "ResumeRecord"),
        com::Method<&I::GetControlInterface>(DISPID_HESTAN4_GetControlInterface, "GetControlInterface"),
        com::PropertyGet<&I::get_tunerCount>(DISPID_HESTAN4_tunerCount, "tunerCount"),
        com::PropertyGet<&I::get_tunerNum>(DISPID_HESTAN4_tunerNum, "tunerNum"),
        com::PropertyPut<&I::put_tunerNum>(DISPID_HESTAN4_tunerNum, "tunerNum"),
        com::PropertyGet<&I::get_tunerName>(DISPID_HESTAN4_tunerName, "tunerName"),
        com::PropertyGet<&I::get_tunerType>(DISPID_HESTAN4_tunerType, "tunerType"),
        com::PropertyGet<&I::get_tunerStarted>(DISPID_HESTAN4_tunerStarted, "tunerStarted"),
        com::PropertyGet<&I::get_tunerPreviewOn>(DISPID_HESTAN4_tunerPreviewOn, "tunerPreviewOn"),
        com::PropertyGet<&I::get_tunerRecordOn>(DISPID_HESTAN4_tunerRecordOn, "tunerRecordOn"),
        com::PropertyGet<&I::get_tunerInputCount>(DISPID_HESTAN4_tunerInputCount, "tunerInputCount"),
        com::PropertyGet<&I::get_tunerInputNum>(DISPID_HESTAN4_tunerInputNum, "tunerInputNum"),
        com::PropertyPut<&I::put_tunerInputNum>(DISPID_HESTAN4_tunerInputNum, "tunerInputNum"),
        com::PropertyGet<&I::get_tunerInputName>(DISPID_HESTAN4_tunerInputName, "tunerInputName"),
        com::PropertyGet<&I::get_tunerDroppedFramesInfoEnabled>(DISPID_HESTAN4_tunerDroppedFramesInfoEnabled,
                                                                "tunerDroppedFramesInfoEnabled"),
        com::PropertyGet<&I::get_tunerDroppedFramesCount>(DISPID_HESTAN4_tunerDroppedFramesCount,
                                                          "tunerDroppedFramesCount"),
        com::PropertyGet<&I::get_tunerSuccessFramesCount>(DISPID_HESTAN4_tunerSuccessFramesCount,
                                                          "tunerSuccessFramesCount"),
        com::PropertyGet<&I::get_appliedTunerNum>(DISPID_HESTAN4_appliedTunerNum, "appliedTunerNum"),
        com::PropertyGet<&I::get_appliedTunerInputNum>(DISPID_HESTAN4_appliedTunerInputNum, "appliedTunerInputNum"),
        com::PropertyPut<&I::put_recordFileName>(DISPID_HESTAN4_recordFileName, "recordFileName"),
        com::PropertyGet<&I::get_recordFileName>(DISPID_HESTAN4_recordFileName, "recordFileName"),
        com::PropertyGet<&I::get_logFileEnabled>(DISPID_HESTAN4_logFileEnabled, "logFileEnabled"),
        com::PropertyPut<&I::put_logFileEnabled>(DISPID_HESTAN4_logFileEnabled, "logFileEnabled"),
        com::PropertyPut<&I::put_logFilePath>(DISPID_HESTAN4_logFilePath, "logFilePath"),
        com::PropertyGet<&I::get_registryInfoSaveEnabled>(DISPID_HESTAN4_registryInfoSaveEnabled,
                                                          "registryInfoSaveEnabled"),
        com::PropertyPut<&I::put_registryInfoSaveEnabled>(DISPID_HESTAN4_registryInfoSaveEnabled,
                                                          "registryInfoSaveEnabled"),
        com::PropertyGet<&I::get_registryInfoKey>(DISPID_HESTAN4_registryInfoKey, "registryInfoKey"),
        com::PropertyPut<&I::put_registryInfoKey>(DISPID_HESTAN4_registryInfoKey, "registryInfoKey"),
        com::PropertyGet<&I::get_operation>(DISPID_HESTAN4_operation, "operation"),
        com::Method<&I::_OnTimer>(DISPID_HESTAN4__OnTimer, "_OnTimer"),
        com::Method<&I::SetAdditionalParam>(DISPID_HESTAN4_SetAdditionalParam, "SetAdditionalParam"),
        com::Method<&I::GetAdditionalParam>(DISPID_HESTAN4_GetAdditionalParam, "GetAdditionalParam"),
    };
    return table;
}

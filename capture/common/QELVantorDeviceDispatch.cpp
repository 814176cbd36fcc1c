// The dispatch table of IQELVantorDevice. Left out, so called through the interface only: the
// members with several results (GetDevicePropertyPage, OnDeviceChange, GetLastError), the event
// window (a window handle), and the output media types, which are plain record pointers that a
// late-bound caller would take for objects and release.
#include "com/DispatchTable.h"
#include "common/QELVantorDevice.h"

// The pointer parameter has no name and is never read: its type alone picks this overload, so a
// null pointer of that type serves as well as a real one. The table describes the interface, not
// an object, and both capture servers can therefore share it. The result is a const reference to
// that one table, which the caller neither changes nor frees.
const com::DispatchTable<IQELVantorDevice>& QelDispatchTable(IQELVantorDevice*)
{
    using I = IQELVantorDevice;
    // Built on the first call and kept for the rest of the program; the language makes this first
    // construction safe when several threads arrive together. Each entry ties an interface member
    // to its dispatch id and its name. A property that can be read and written has two entries
    // with the same id and name, as deviceNum has with 1041, while logFilePath has only a put
    // because the interface declares no getter. The compiler checks that the member exists, but
    // not that the id and name belong to it, so a new entry needs all three matched by hand.
    static const com::DispatchTable<I> table{
        com::Method<&I::GetControlInterface>(DISPID_GetControlInterface, "GetControlInterface"),
        com::Method<&I::SetControlInterface>(DISPID_SetControlInterface, "SetControlInterface"),
        com::Method<&I::DetectDevices>(DISPID_DetectDevices, "DetectDevices"),
        com::Method<&I::InitDevice>(DISPID_InitDevice, "InitDevice"),
        com::Method<&I::StopDevice>(DISPID_StopDevice, "StopDevice"),
        com::Method<&I::StartPreview>(DISPID_StartPreview, "StartPreview"),
        com::Method<&I::StopPreview>(DISPID_StopPreview, "StopPreview"),
        com::Method<&I::StartCapture>(DISPID_StartCapture, "StartCapture"),
        com::Method<&I::StopCapture>(DISPID_StopCapture, "StopCapture"),
        com::Method<&I::ApplyDeviceSettings>(DISPID_ApplyDeviceSettings, "ApplyDeviceSettings"),
        com::PropertyGet<&I::get_deviceCount>(DISPID_deviceCount, "deviceCount"),
        com::PropertyGet<&I::get_deviceNum>(DISPID_deviceNum, "deviceNum"),
        com::PropertyPut<&I::put_deviceNum>(DISPID_deviceNum, "deviceNum"),
        com::PropertyGet<&I::get_deviceName>(DISPID_deviceName, "deviceName"),
        com::PropertyGet<&I::get_deviceActive>(DISPID_deviceActive, "deviceActive"),
        com::Method<&I::IsDevicePropertySupported>(DISPID_IsDevicePropertySupported, "IsDevicePropertySupported"),
        com::PropertyGet<&I::get_deviceInputCount>(DISPID_deviceInputCount, "deviceInputCount"),
        com::PropertyGet<&I::get_deviceInputNum>(DISPID_deviceInputNum, "deviceInputNum"),
        com::PropertyPut<&I::put_deviceInputNum>(DISPID_deviceInputNum, "deviceInputNum"),
        com::PropertyGet<&I::get_deviceInputName>(DISPID_deviceInputName, "deviceInputName"),
        com::PropertyGet<&I::get_deviceInputMode>(DISPID_deviceInputMode, "deviceInputMode"),
        com::PropertyPut<&I::put_deviceInputMode>(DISPID_deviceInputMode, "deviceInputMode"),
        com::PropertyGet<&I::get_deviceInputMediaType>(DISPID_deviceInputMediaType, "deviceInputMediaType"),
        com::PropertyGet<&I::get_deviceOutputCount>(DISPID_deviceOutputCount, "deviceOutputCount"),
        com::PropertyGet<&I::get_deviceOutputNum>(DISPID_deviceOutputNum, "deviceOutputNum"),
        com::PropertyPut<&I::put_deviceOutputNum>(DISPID_deviceOutputNum, "deviceOutputNum"),
        com::PropertyGet<&I::get_deviceOutputAudioType>(DISPID_deviceOutputAudioType, "deviceOutputAudioType"),
        com::PropertyGet<&I::get_appliedDeviceNum>(DISPID_appliedDeviceNum, "appliedDeviceNum"),
        com::PropertyGet<&I::get_appliedDeviceInputNum>(DISPID_appliedDeviceInputNum, "appliedDeviceInputNum"),
        com::PropertyGet<&I::get_appliedDeviceOutputNum>(DISPID_appliedDeviceOutputNum, "appliedDeviceOutputNum"),
        com::PropertyGet<&I::get_captureDroppedFramesCount>(DISPID_captureDroppedFramesCount,
                                                            "captureDroppedFramesCount"),
        com::PropertyGet<&I::get_captureSuccessFramesCount>(DISPID_captureSuccessFramesCount,
                                                            "captureSuccessFramesCount"),
        com::PropertyPut<&I::put_logFilePath>(DISPID_logFilePath, "logFilePath"),
        com::PropertyGet<&I::get_logFileEnabled>(DISPID_logFileEnabled, "logFileEnabled"),
        com::PropertyPut<&I::put_logFileEnabled>(DISPID_logFileEnabled, "logFileEnabled"),
        com::Method<&I::SetAdditionalParam>(DISPID_SetAdditionalParam, "SetAdditionalParam"),
        com::Method<&I::GetAdditionalParam>(DISPID_GetAdditionalParam, "GetAdditionalParam"),
    };
    // The table has static storage, so the reference stays good after the return and each call
    // yields the same object.
    return table;
}

// The dispatch table of IVantorATV. Left out, so called through the interface only: the members
// with two results (the three property-page getters and GetLastError).
#include "analog/CVantorATV.h"

// The pointer parameter has no name and is never read, so its value does not matter and null would
// do. Its type is what counts: overload resolution can pick this table from the interface type
// alone, without an object at hand.
const com::DispatchTable<IVantorATV>& QelDispatchTable(IVantorATV*)
{
    using I = IVantorATV;
    using namespace analog;
    // Built on the first call and kept from then on; the language makes that initialisation run
    // once even when several threads arrive together. An entry ties a member, given at compile
    // time, to a dispatch id and a name. The name is a separate string, so renaming a member means
    // changing both. A property that can be read and written has two entries with the same id and
    // name, as channelNum has, and the kind of access tells them apart. channelNumMin has only a
    // PropertyGet and so is read-only through this table. A new setter needs its own PropertyPut
    // entry beside the getter.
    static const com::DispatchTable<I> table{
        com::Method<&I::IsSignalPresent>(DISPID_IsSignalPresent, "IsSignalPresent"),
        com::Method<&I::AutoTune>(DISPID_AutoTune, "AutoTune"),
        com::Method<&I::ManualTune>(DISPID_ManualTune, "ManualTune"),
        com::Method<&I::StoreTune>(DISPID_StoreTune, "StoreTune"),
        com::PropertyGet<&I::get_tvTunerModeCount>(DISPID_tvTunerModeCount, "tvTunerModeCount"),
        com::PropertyGet<&I::get_tvTunerModeNum>(DISPID_tvTunerModeNum, "tvTunerModeNum"),
        com::PropertyPut<&I::put_tvTunerModeNum>(DISPID_tvTunerModeNum, "tvTunerModeNum"),
        com::PropertyGet<&I::get_tvTunerModeName>(DISPID_tvTunerModeName, "tvTunerModeName"),
        com::PropertyGet<&I::get_appliedTVTunerModeNum>(DISPID_appliedTVTunerModeNum, "appliedTVTunerModeNum"),
        com::PropertyGet<&I::get_tunerInputMode>(DISPID_tunerInputMode, "tunerInputMode"),
        com::PropertyPut<&I::put_tunerInputMode>(DISPID_tunerInputMode, "tunerInputMode"),
        com::PropertyGet<&I::get_countryCodeCount>(DISPID_countryCodeCount, "countryCodeCount"),
        com::PropertyGet<&I::get_countryCodeNum>(DISPID_countryCodeNum, "countryCodeNum"),
        com::PropertyPut<&I::put_countryCodeNum>(DISPID_countryCodeNum, "countryCodeNum"),
        com::PropertyGet<&I::get_countryCodeName>(DISPID_countryCodeName, "countryCodeName"),
        com::PropertyGet<&I::get_countryCodeValue>(DISPID_countryCodeValue, "countryCodeValue"),
        com::PropertyGet<&I::get_countryTuningSpaceEnabled>(DISPID_countryTuningSpaceEnabled,
                                                            "countryTuningSpaceEnabled"),
        com::PropertyPut<&I::put_countryTuningSpaceEnabled>(DISPID_countryTuningSpaceEnabled,
                                                            "countryTuningSpaceEnabled"),
        com::PropertyGet<&I::get_appliedCountryCodeNum>(DISPID_appliedCountryCodeNum, "appliedCountryCodeNum"),
        com::PropertyGet<&I::get_appliedCountryTuningSpaceEnabled>(DISPID_appliedCountryTuningSpaceEnabled,
                                                                   "appliedCountryTuningSpaceEnabled"),
        com::PropertyGet<&I::get_channelNum>(DISPID_channelNum, "channelNum"),
        com::PropertyPut<&I::put_channelNum>(DISPID_channelNum, "channelNum"),
        com::PropertyGet<&I::get_channelNumMin>(DISPID_channelNumMin, "channelNumMin"),
        com::PropertyGet<&I::get_channelNumMax>(DISPID_channelNumMax, "channelNumMax"),
        com::PropertyGet<&I::get_channelVideoFrequency>(DISPID_channelVideoFrequency, "channelVideoFrequency"),
        com::PropertyGet<&I::get_channelAudioFrequency>(DISPID_channelAudioFrequency, "channelAudioFrequency"),
        com::PropertyGet<&I::get_channelVideoFrequencyDefault>(DISPID_channelVideoFrequencyDefault,
                                                               "channelVideoFrequencyDefault"),
        com::PropertyGet<&I::get_videoStandardCount>(DISPID_videoStandardCount, "videoStandardCount"),
        com::PropertyGet<&I::get_videoStandardNum>(DISPID_videoStandardNum, "videoStandardNum"),
        com::PropertyPut<&I::put_videoStandardNum>(DISPID_videoStandardNum, "videoStandardNum"),
        com::PropertyGet<&I::get_videoStandardName>(DISPID_videoStandardName, "videoStandardName"),
        com::PropertyGet<&I::get_appliedVideoStandardNum>(DISPID_appliedVideoStandardNum, "appliedVideoStandardNum"),
        com::PropertyGet<&I::get_tunerPropertyPageAvailable>(DISPID_tunerPropertyPageAvailable,
                                                             "tunerPropertyPageAvailable"),
        com::PropertyGet<&I::get_videoPropertyPageAvailable>(DISPID_videoPropertyPageAvailable,
                                                             "videoPropertyPageAvailable"),
        com::PropertyGet<&I::get_encoderPropertyPageAvailable>(DISPID_encoderPropertyPageAvailable,
                                                               "encoderPropertyPageAvailable"),
        com::PropertyGet<&I::get_audioPropertyPageAvailable>(DISPID_audioPropertyPageAvailable,
                                                             "audioPropertyPageAvailable"),
        com::Method<&I::SetAdditionalParam>(DISPID_ATV_SetAdditionalParam, "SetAdditionalParam"),
        com::Method<&I::GetAdditionalParam>(DISPID_ATV_GetAdditionalParam, "GetAdditionalParam"),
    };
    // Returning a reference is sound because the table is a static local and outlives the call. It
    // names interface members and holds no object, so one const table can serve every object that
    // implements IVantorATV, and callers may keep the reference.
    return table;
}

// Tuning on the analog engine: the tables before and after initialisation, the standard a country
// chooses, pending values against applied ones, channels with and without a station or outside
// the plan, fine tuning through the tuner's property, the audio device's inputs, property pages
// and the named parameters.
#include "AnalogTestSupport.h"

#include "analog/IVantorATV.h"
#include "com/ClassObjects.h"
#include "com/PropertyPages.h"
#include "common/QELVantorDevice.h"
#include "dshow/analog/AudioControls.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/PinQueries.h"

using namespace analog_test;

namespace
{
// Fixture for a tuner engine brought as far as the initialised state. Both helpers work on the
// engine the base class keeps in FEngine, so Error() refers to the engine that Initialised()
// returned.
class Tuning : public AnalogTest
{
protected:
    // Detects the devices, selects the card by its position in the device list, then moves the
    // engine to the initialised state. The order matters: the tables a test reads depend on the
    // card selected. The checks are EXPECT because a fatal gtest assertion needs a function
    // returning void, so a failed step is reported and the engine is still returned.
    CATVTunerDevice& Initialised(const Card& card)
    {
        CATVTunerDevice& engine = DetectedEngine();
        EXPECT_EQ(engine.SelectVideoDevice(static_cast<ULONG>(Position(card))), S_OK);
        EXPECT_EQ(engine.SetDeviceState(DEVICE_STATE_INITIALIZED), DEVICE_STATE_INITIALIZED);
        return engine;
    }
    LONG Error()
    {
        LONG number = 0;
        std::string text;
        FEngine->LastError(number, text);
        return number;
    }
};

// These are row numbers in the country table, not dialling codes: Germany is row 83, while
// CountryCode gives 49 for it.
constexpr ULONG Germany = 83, France = 75, Japan = 113, UnitedKingdom = 229, UnitedStates = 230;

// A new filter of the audio capture device of that name.
ComPtr<IBaseFilter> BindAudioDevice(const std::string& friendlyName)
{
    ComPtr<ICreateDevEnum> devices;
    ComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and no enumerator, which SUCCEEDED would let through, hence
    // the comparison with S_OK.
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))) ||
        devices->CreateClassEnumerator(CLSID_AudioInputDeviceCategory, &monikers, 0) != S_OK)
        return nullptr;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, &moniker, nullptr) == S_OK)
    {
        // Declared inside the loop so that each moniker starts with an empty bag; if BindToStorage
        // fails, the bag stays null and the device simply does not match.
        ComPtr<IPropertyBag> bag;
        VARIANT name;
        // Makes the VariantClear below valid even when the name was not read.
        VariantInit(&name);
        moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag));
        const bool match = bag && SUCCEEDED(bag->Read("FriendlyName", &name, nullptr)) &&
                           com::BstrToString(name.bstrVal) == friendlyName;
        VariantClear(&name);
        ComPtr<IBaseFilter> filter;
        // A matching device that cannot be bound does not end the search; a later one of the same
        // name may still be returned.
        if (match && SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter))))
            return filter;
    }
    return nullptr;
}
} // namespace

TEST_F(Tuning, BeforeInitialisationTheTablesAreEmptyAndTheCountryIsTheUnitedStates)
{
    CATVTunerDevice engine;
    EXPECT_EQ(engine.CountryCount(), 0u);
    EXPECT_EQ(engine.TunerModeCount(), 0u);
    EXPECT_EQ(engine.VideoStandardCount(), 0u);
    // The country default is row 230 although the table has no rows yet, so looking up its name
    // fails with E_INVALIDARG.
    EXPECT_EQ(engine.PendingCountry(), UnitedStates);
    EXPECT_EQ(engine.AppliedCountry(), UnitedStates);
    std::string name;
    EXPECT_EQ(engine.CountryName(name), E_INVALIDARG);
    // S_FALSE is a success code: SUCCEEDED cannot tell this from the S_OK of an initialised tuner,
    // so callers must compare the value.
    EXPECT_EQ(engine.SetChannel(5), S_FALSE);
    EXPECT_FALSE(engine.IsSignalPresent());
}

TEST_F(Tuning, ACountryChoosesTheFirstStandardOfItsOwnOrTheFirstRow)
{
    struct Row
    {
        const Card* Device;
        ULONG Country;
        // Row in the selected card's own list of standards, so the same name has different
        // numbers: SECAM_L is 6 on one card and 2 on the other.
        ULONG Standard;
        const char* Name;
    };
    // The Vexo card knows NTSC_M, PAL_B, PAL_D, PAL_G, PAL_I, SECAM_D, SECAM_L; the Lumatek card
    // PAL_B, PAL_G, SECAM_L.
    const Row rows[] = {
        {&PsCard, Germany, 1, "PAL_B"},       {&PsCard, UnitedKingdom, 4, "PAL_I"}, {&PsCard, France, 6, "SECAM_L"},
        {&PsCard, UnitedStates, 0, "NTSC_M"}, {&PsCard, Japan, 0, "NTSC_M"},        {&TsCard, France, 2, "SECAM_L"},
        {&TsCard, UnitedStates, 0, "PAL_B"},
    };
    // The rows are grouped by card, so the engine is initialised again only when the card changes.
    // Within a group, the pending country of one row is the starting point of the next.
    const Card* initialised = nullptr;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Country);
        if (row.Device != initialised)
            Initialised(*row.Device);
        initialised = row.Device;
        CATVTunerDevice& engine = *FEngine;
        // 241 rows make 0 to 240 the valid indexes; 241, tried after the loop, is the first one
        // refused.
        EXPECT_EQ(engine.CountryCount(), 241u);
        EXPECT_EQ(engine.SetPendingCountry(row.Country), S_OK);
        // For the United States on the Lumatek card there is no NTSC row to find, so the choice
        // falls back to row 0, PAL_B.
        EXPECT_EQ(engine.PendingVideoStandard(), row.Standard);
        std::string name;
        EXPECT_EQ(engine.VideoStandardName(name), S_OK);
        EXPECT_EQ(name, row.Name);
        // Only the pending values move.
        EXPECT_EQ(engine.AppliedCountry(), UnitedStates);
        EXPECT_EQ(engine.AppliedVideoStandard(), 0u);
    }
    // An index past the table is refused and stores nothing.
    EXPECT_EQ(FEngine->SetPendingCountry(Germany), S_OK);
    EXPECT_EQ(FEngine->SetPendingCountry(241), E_INVALIDARG);
    EXPECT_EQ(FEngine->PendingCountry(), Germany);
    std::string name;
    EXPECT_EQ(FEngine->CountryName(name), S_OK);
    EXPECT_EQ(name, "Germany");
    ULONG code = 0;
    EXPECT_EQ(FEngine->CountryCode(code), S_OK);
    EXPECT_EQ(code, 49u);
}

TEST_F(Tuning, AppliedSettingsFindTheStationAndABadIndexAppliesNothing)
{
    CATVTunerDevice& engine = Initialised(PsCard);
    // The tuner is on the United States plan: channel 5 carries nothing there.
    EXPECT_EQ(engine.SetChannel(5), S_OK);
    EXPECT_FALSE(engine.IsSignalPresent());
    EXPECT_EQ(engine.SetPendingCountry(Germany), S_OK);
    EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
    EXPECT_EQ(engine.AppliedCountry(), Germany);
    EXPECT_EQ(engine.AppliedVideoStandard(), 1u);
    EXPECT_EQ(engine.Channel(), 5);
    EXPECT_TRUE(engine.IsSignalPresent()); // the channel was tuned again on the German plan
    // Kept as the reference for the fine tuning below. Before any fine tuning, the current and the
    // default frequency agree.
    const LONG carrier = engine.VideoFrequency();
    EXPECT_GT(carrier, 0);
    EXPECT_EQ(engine.DefaultVideoFrequency(), carrier);

    // A channel without a station tunes but finds no signal; one outside the plan fails.
    EXPECT_EQ(engine.SetChannel(6), S_OK);
    EXPECT_FALSE(engine.IsSignalPresent());
    EXPECT_EQ(engine.SetChannel(27), S_OK);
    EXPECT_TRUE(engine.IsSignalPresent());
    // Channel 27 had a signal just before, so the missing signal afterwards shows that the failed
    // change does not leave the old reading standing.
    EXPECT_TRUE(FAILED(engine.SetChannel(200)));
    EXPECT_FALSE(engine.IsSignalPresent());
    const std::string log = WholeLog();
    // Searched as one string, so the three log lines must follow each other with nothing between
    // them.
    EXPECT_NE(log.find("\r\nput_channelNum(#200)\r\nput_Channel(#200)...\r\nput_Channel(#200) - Error\r\n"),
              std::string::npos);

    // Fine tuning reads the tuner's property until the next channel change.
    EXPECT_EQ(engine.SetChannel(5), S_OK);
    // The outcome is read through the last error number, where 0 means success, and then through
    // the frequency, which must be exactly 250000 above the carrier.
    engine.ManualTune(carrier + 250000);
    EXPECT_EQ(Error(), 0);
    EXPECT_EQ(engine.VideoFrequency(), carrier + 250000);
    // The channel number is the same as before, yet setting it must tune again: that is what drops
    // the fine tuning and brings the carrier back.
    EXPECT_EQ(engine.SetChannel(5), S_OK);
    EXPECT_EQ(engine.VideoFrequency(), carrier);

    // A tuner mode outside its table: nothing of the set is applied.
    engine.SetPendingInputType(0);
    // Unlike a bad country, which SetPendingCountry refuses at once, this value shows up as an
    // error when the set is applied. Putting a valid mode back is enough for the next attempt to
    // succeed.
    engine.SetPendingTunerMode(5);
    EXPECT_EQ(engine.ApplyPendingSettings(), E_INVALIDARG);
    EXPECT_EQ(engine.AppliedTunerMode(), 0u);
    engine.SetPendingTunerMode(0);
    EXPECT_EQ(engine.ApplyPendingSettings(), S_OK);
}

TEST_F(Tuning, TheAudioDeviceEnablesExactlyTheChosenInput)
{
    CATVTunerDevice& engine = Initialised(UyvyCard);
    ComPtr<IBaseFilter> audio = BindAudioDevice("Live Source Audio");
    ASSERT_TRUE(audio);
    std::vector<ComPtr<IAMAudioInputMixer>> mixers;
    // The mixers are collected in pin order, so a position in the vector is the input number used
    // by SelectAudioInput.
    for (const ComPtr<IPin>& pin : dshow::FilterPins(audio, PINDIR_INPUT))
    {
        ComPtr<IAMAudioInputMixer> mixer;
        ASSERT_EQ(pin->QueryInterface(IID_PPV_ARGS(&mixer)), S_OK);
        mixers.push_back(mixer);
    }
    ASSERT_EQ(mixers.size(), 3u);
    // Each input starts in the opposite of its expected state, so the check fails if the engine
    // leaves out either enabling input 1 or disabling the other two.
    mixers[0]->put_Enable(TRUE);
    mixers[1]->put_Enable(FALSE);
    mixers[2]->put_Enable(TRUE);
    NewLog();
    engine.SelectAudioInput(1, true);
    for (std::size_t i = 0; i < 3; ++i)
    {
        BOOL enabled = FALSE;
        mixers[i]->get_Enable(&enabled);
        EXPECT_EQ(enabled != FALSE, i == 1) << i;
    }
    EXPECT_NE(NewLog().find("AUDIO Input Mode is set: #1 - Line In\r\n"), std::string::npos);

    // The named parameters of the audio device.
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(engine.GetAdditionalParam("ATV_AudioDevicesCount", &value), S_OK);
    EXPECT_EQ(value.vt, VT_UI4);
    EXPECT_EQ(value.ulVal, 1u);
    EXPECT_EQ(engine.GetAdditionalParam("ATV_AppliedAudioDeviceInputNum", &value), S_OK);
    EXPECT_EQ(value.ulVal, 1u);
    VARIANT two;
    VariantInit(&two);
    // The number is passed as a string on purpose: "2" must be converted to input 2, whose name is
    // then read back as Microphone.
    two.vt = VT_BSTR;
    two.bstrVal = com::StringToBstr("2");
    engine.SetAdditionalParam("ATV_AudioDeviceInputNum", AdditionalParamValue(two));
    VariantClear(&two);
    EXPECT_EQ(engine.GetAdditionalParam("ATV_AudioDeviceInputName", &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(com::BstrToString(value.bstrVal), "Microphone");
    // Frees the string before the variant is reused; writing a new vt over it would lose the BSTR.
    VariantClear(&value);
    VARIANT seven;
    VariantInit(&seven);
    seven.vt = VT_I4;
    // With one audio device, only number 0 exists. Number 7 makes the name lookup fail, and the
    // VT_I2 marker shows that a failing call leaves the caller's variant alone.
    seven.lVal = 7;
    engine.SetAdditionalParam("ATV_AudioDeviceNum", AdditionalParamValue(seven));
    value.vt = VT_I2;
    value.iVal = 42;
    EXPECT_EQ(engine.GetAdditionalParam("ATV_AudioDeviceName", &value), E_INVALIDARG);
    EXPECT_EQ(value.vt, VT_I2);
}

TEST_F(Tuning, PropertyPagesAndNamedParametersOfTheDevice)
{
    CATVTunerDevice& engine = Initialised(TsCard);
    EXPECT_TRUE(engine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Tuner));
    EXPECT_TRUE(engine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Video));
    EXPECT_FALSE(engine.PropertyPageAvailable(CATVTunerDevice::PageFilter::Encoder));
    ComPtr<IUnknown> page;
    // The filter pointer may be null when the caller wants just the page.
    EXPECT_EQ(engine.GetFilterPropertyPage(CATVTunerDevice::PageFilter::Video, nullptr, &page), S_OK);
    ComPtr<ISpecifyPropertyPages> pages;
    ASSERT_TRUE(page);
    EXPECT_EQ(page.As(pages), S_OK);
    ComPtr<IUnknown> filter;
    // A page that is not available is still S_OK, so the caller has to test the pointers. The page
    // pointer held an object from the call above, which makes its being null here meaningful.
    EXPECT_EQ(engine.GetFilterPropertyPage(CATVTunerDevice::PageFilter::Encoder, &filter, &page), S_OK);
    EXPECT_FALSE(page);
    EXPECT_FALSE(filter);

    VARIANT value;
    VariantInit(&value);
    engine.SetPendingDevice(1);
    engine.GetAdditionalParam("ATV_DeviceType", &value);
    EXPECT_EQ(value.vt, VT_UI1);
    EXPECT_EQ(value.bVal, MPEG2_TS);
    engine.GetAdditionalParam("ATV_AudioDeviceNum", &value);
    EXPECT_EQ(value.vt, VT_UI4);
    value.vt = VT_I2;
    value.iVal = 42;
    // Parameter names are case-sensitive. An unknown name also returns S_OK, so the unchanged type
    // and value are the sole sign that nothing was found.
    EXPECT_EQ(engine.GetAdditionalParam("atv_devicetype", &value), S_OK);
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, 42);
    engine.GetAdditionalParam("IsFirstVideoFrameArrived", &value);
    EXPECT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal, VARIANT_FALSE);
}

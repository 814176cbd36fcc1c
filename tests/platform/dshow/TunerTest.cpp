// The tuning side of a card: the builder adds the card's crossbar and tuner upstream of its capture
// filter, the tuner follows the country's channel plan and the air, and the kernel-streaming
// frequency property fine-tunes it.
#include <gtest/gtest.h>

#include "GraphRig.h"
#include "com/Apartment.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/Crossbar.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/analog/TunerProperties.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/KsInterfaces.h"

using namespace dshow_test;

namespace
{
// COM is entered before a test body and left after it. The COM pointers are locals of the bodies,
// so they release their objects before TearDown runs; held as fixture members they would outlive
// CoUninitialize.
class Tuner : public ::testing::Test
{
protected:
    // S_FALSE, the answer on a thread that already has COM initialised, fails here too, so an
    // initialisation left over from an earlier test is noticed.
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

std::vector<std::string> FilterNames(IFilterGraph* graph)
{
    std::vector<std::string> names;
    ComPtr<IEnumFilters> filters;
    graph->EnumFilters(&filters);
    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK)
    {
        FILTER_INFO info{};
        filter->QueryFilterInfo(&info);
        names.emplace_back(info.achName);
        // QueryFilterInfo adds a reference to the graph it reports, and Next adds one to the
        // filter. Both are raw pointers here, so a missing Release would keep the object alive
        // after the rig is gone.
        if (info.pGraph)
            info.pGraph->Release();
        filter->Release();
    }
    return names;
}
} // namespace

// The foreign crossbar goes in first, so a search that settles for a crossbar already in the graph
// would find the wrong one.
TEST_F(Tuner, FindInterfaceAddsTheCardsOwnCrossbarTunerAndTVAudio)
{
    GraphRig rig;
    // Another card's crossbar in the graph is not wired to this card.
    ComPtr<IBaseFilter> foreign = rig.Add(AM_KSCATEGORY_CROSSBAR, "Lumatek TS Capture Crossbar");
    ComPtr<IBaseFilter> capture = rig.Add(CLSID_VideoInputDeviceCategory, Ps);
    ASSERT_TRUE(capture && foreign);

    ComPtr<IAMTVTuner> tuner;
    ASSERT_EQ(rig.Builder->FindInterface(nullptr, nullptr, capture, IID_PPV_ARGS(&tuner)), S_OK);
    // The first two names are the filters added by hand, the last three those that FindInterface
    // brought in. Comparing the complete list also catches a filter added twice.
    EXPECT_EQ(FilterNames(rig.Graph), (std::vector<std::string>{"Lumatek TS Capture Crossbar", Ps, Ps + " Crossbar",
                                                                Ps + " TV Tuner", Ps + " TV Audio"}));
    // Found again upstream, without adding anything more.
    ComPtr<IAMCrossbar> crossbar;
    ASSERT_EQ(rig.Builder->FindInterface(&LOOK_UPSTREAM_ONLY, nullptr, capture, IID_PPV_ARGS(&crossbar)), S_OK);
    LONG routed = -1;
    EXPECT_EQ(crossbar->get_IsRoutedTo(0, &routed), S_OK);
    EXPECT_EQ(routed, 0);
    EXPECT_EQ(FilterNames(rig.Graph).size(), 5u);
    // The capture filter itself has no tuner: upstream only.
    ComPtr<IAMAnalogVideoDecoder> decoder;
    // The capture device does offer IAMAnalogVideoDecoder, as the last test of this fixture shows,
    // so E_NOINTERFACE here means that the search skipped its starting filter.
    EXPECT_EQ(rig.Builder->FindInterface(&LOOK_UPSTREAM_ONLY, nullptr, capture, IID_PPV_ARGS(&decoder)), E_NOINTERFACE);
}

TEST_F(Tuner, ChannelsFollowThePlanAndTheAir)
{
    ComPtr<IBaseFilter> filter = BindDevice(AM_KSCATEGORY_TVTUNER, Ps + " TV Tuner");
    ASSERT_TRUE(filter);
    ComPtr<IAMTVTuner> tuner;
    ASSERT_EQ(filter.As(tuner), S_OK);
    // 49 is Germany's dialling code. It selects the plan in which the channel numbers below are
    // looked up.
    ASSERT_EQ(tuner->put_CountryCode(49), S_OK);

    // The rows share one tuner and depend on their order: after a refused channel, Signal and
    // VideoHz are those of the row before. Antenna channels 1 and 70 therefore still show channel
    // 27's 519250000.
    struct Case
    {
        TunerInputType Input;
        LONG Channel;
        HRESULT Result;
        LONG Signal;
        // Zero is expected for a number that is accepted but has no frequency in the plan, such as
        // 13.
        LONG VideoHz;
    };
    // Germany: channels 5 (175.25 MHz) and 27 (519.25 MHz) carry stations; 6 is empty; 13 is a
    // gap of the plan.
    const Case cases[] = {
        {TunerInputAntenna, 5, S_OK, AMTUNER_SIGNALPRESENT, 175250000},
        {TunerInputAntenna, 6, S_OK, AMTUNER_NOSIGNAL, 182250000},
        {TunerInputAntenna, 13, S_OK, AMTUNER_NOSIGNAL, 0},
        {TunerInputAntenna, 27, S_OK, AMTUNER_SIGNALPRESENT, 519250000},
        {TunerInputAntenna, 1, E_INVALIDARG, AMTUNER_SIGNALPRESENT, 519250000},
        {TunerInputAntenna, 70, E_INVALIDARG, AMTUNER_SIGNALPRESENT, 519250000},
        {TunerInputCable, 1, S_OK, AMTUNER_NOSIGNAL, 0},
        {TunerInputCable, 125, S_OK, AMTUNER_NOSIGNAL, 0},
        {TunerInputCable, 126, E_INVALIDARG, AMTUNER_NOSIGNAL, 0},
    };
    // Setting the input type again to its present value must keep the channel, or the refused
    // antenna rows would not still show channel 27.
    for (const Case& c : cases)
    {
        // A channel outside the range fails and leaves the previous one in force.
        ASSERT_EQ(tuner->put_InputType(0, c.Input), S_OK);
        EXPECT_EQ(tuner->put_Channel(c.Channel, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), c.Result)
            << c.Channel;
        // -2 is none of the signal constants and -1 is no frequency, so a call that returns S_OK
        // without writing its result fails the comparisons.
        LONG signal = -2, hz = -1;
        EXPECT_EQ(tuner->SignalPresent(&signal), S_OK);
        EXPECT_EQ(tuner->get_VideoFrequency(&hz), S_OK);
        EXPECT_EQ(signal, c.Signal) << c.Channel;
        EXPECT_EQ(hz, c.VideoHz) << c.Channel;
    }
    LONG low = 0, high = 0;
    // The loop ended on cable, where channels 1 and 125 were accepted. The range belongs to the
    // input type, so antenna has to be selected again.
    ASSERT_EQ(tuner->put_InputType(0, TunerInputAntenna), S_OK);
    EXPECT_EQ(tuner->ChannelMinMax(&low, &high), S_OK);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 69);
}

// A tuner set to a country receives that country's stations only, as in one place: the United
// States plan's 22 lies on Germany's E27 (519.25 MHz) and finds nothing there, not even by auto
// tuning, and its 7 finds its own station on Germany's E5 carrier (175.25 MHz).
TEST_F(Tuner, ACountrysPlanReceivesThatCountrysStationsOnly)
{
    ComPtr<IBaseFilter> filter = BindDevice(AM_KSCATEGORY_TVTUNER, Ps + " TV Tuner");
    ASSERT_TRUE(filter);
    ComPtr<IAMTVTuner> tuner;
    ASSERT_EQ(filter.As(tuner), S_OK);
    ASSERT_EQ(tuner->put_InputType(0, TunerInputAntenna), S_OK);
    // Channel 23 appears under both 49 and 44 with opposite results, so there the country alone
    // decides.
    const struct
    {
        LONG Country;
        LONG Channel;
        LONG Signal;
    } cases[] = {
        {1, 7, AMTUNER_SIGNALPRESENT}, {1, 22, AMTUNER_NOSIGNAL},       {49, 27, AMTUNER_SIGNALPRESENT},
        {49, 23, AMTUNER_NOSIGNAL},    {44, 23, AMTUNER_SIGNALPRESENT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Country) + "/" + std::to_string(c.Channel));
        ASSERT_EQ(tuner->put_CountryCode(c.Country), S_OK);
        ASSERT_EQ(tuner->put_Channel(c.Channel, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), S_OK);
        LONG signal = -2;
        EXPECT_EQ(tuner->SignalPresent(&signal), S_OK);
        EXPECT_EQ(signal, c.Signal);
        LONG found = -1;
        // AutoTune returns S_OK whether or not it meets a station; the outcome is in found alone.
        EXPECT_EQ(tuner->AutoTune(c.Channel, &found), S_OK);
        EXPECT_EQ(found, c.Signal == AMTUNER_SIGNALPRESENT ? 1 : 0);
    }
}

TEST_F(Tuner, FineTuningThroughTheFrequencyPropertyMovesAwayFromTheStation)
{
    ComPtr<IBaseFilter> filter = BindDevice(AM_KSCATEGORY_TVTUNER, Ps + " TV Tuner");
    ComPtr<IAMTVTuner> tuner;
    ComPtr<IKsPropertySet> ks;
    ASSERT_EQ(filter.As(tuner), S_OK);
    ASSERT_EQ(filter.As(ks), S_OK);
    ASSERT_EQ(tuner->put_CountryCode(49), S_OK);
    ASSERT_EQ(tuner->put_InputType(0, TunerInputAntenna), S_OK);
    ASSERT_EQ(tuner->put_Channel(5, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), S_OK);

    DWORD support = 0;
    ASSERT_EQ(ks->QuerySupported(PROPSETID_TUNER, KSPROPERTY_TUNER_FREQUENCY, &support), S_OK);
    EXPECT_EQ(support, KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET);
    KSPROPERTY_TUNER_FREQUENCY_S frequency{};
    DWORD returned = 0;
    // The instance pointer lies just past the KSPROPERTY header but has length 0, so no instance
    // data is passed. The output buffer is the whole structure, header included.
    ASSERT_EQ(ks->Get(PROPSETID_TUNER, KSPROPERTY_TUNER_FREQUENCY, &frequency.Property + 1, 0, &frequency,
                      sizeof frequency, &returned),
              S_OK);
    // The 56 bytes are a 24-byte KSPROPERTY header, seven 4-byte fields and 4 bytes of padding to
    // the 8-byte alignment. The 52 bytes offered below would hold the fields without the padding
    // and are still refused.
    EXPECT_EQ(returned, 56u);
    EXPECT_EQ(frequency.Frequency, 175250000u);
    EXPECT_EQ(frequency.Channel, 5u);
    // A buffer shorter than the property is refused.
    EXPECT_EQ(ks->Get(PROPSETID_TUNER, KSPROPERTY_TUNER_FREQUENCY, nullptr, 0, &frequency, 52, &returned),
              E_INVALIDARG);

    frequency.Frequency = 185250000; // 10 MHz off: nothing there
    // Get filled the rest of the structure, so channel 5 goes back as it was read and just the
    // frequency and this flag are new.
    frequency.TuningFlags = KS_TUNER_TUNING_FINE;
    ASSERT_EQ(ks->Set(PROPSETID_TUNER, KSPROPERTY_TUNER_FREQUENCY, nullptr, 0, &frequency, sizeof frequency), S_OK);
    LONG hz = 0, signal = -2, channel = 0, sub = 0;
    tuner->get_VideoFrequency(&hz);
    tuner->SignalPresent(&signal);
    tuner->get_Channel(&channel, &sub, &sub);
    EXPECT_EQ(hz, 185250000);
    EXPECT_EQ(signal, AMTUNER_NOSIGNAL);
    // The channel number survives fine tuning, although the frequency is no longer that channel's
    // 175250000.
    EXPECT_EQ(channel, 5);

    // Auto tuning finds the station again.
    LONG found = 0;
    ASSERT_EQ(tuner->AutoTune(5, &found), S_OK);
    EXPECT_EQ(found, 1);
    tuner->SignalPresent(&signal);
    EXPECT_EQ(signal, AMTUNER_SIGNALPRESENT);
}

TEST_F(Tuner, TheDecoderKeepsTheStandardsOfTheCard)
{
    ComPtr<IBaseFilter> filter = BindDevice(CLSID_VideoInputDeviceCategory, Ps);
    ComPtr<IAMAnalogVideoDecoder> decoder;
    ComPtr<IKsPropertySet> ks;
    ASSERT_EQ(filter.As(decoder), S_OK);
    ASSERT_EQ(filter.As(ks), S_OK);
    LONG available = 0, current = 0, lines = 0;
    ASSERT_EQ(decoder->get_AvailableTVFormats(&available), S_OK);
    EXPECT_EQ(available, AnalogVideo_PAL_B | AnalogVideo_PAL_D | AnalogVideo_PAL_G | AnalogVideo_PAL_I |
                             AnalogVideo_SECAM_D | AnalogVideo_SECAM_L | AnalogVideo_NTSC_M);
    EXPECT_EQ(decoder->put_TVFormat(AnalogVideo_PAL_N), E_INVALIDARG);
    // Both bits are in the available mask, but the current format has to be one single standard.
    // PAL_N above fails for the other reason: it is not in the mask.
    EXPECT_EQ(decoder->put_TVFormat(AnalogVideo_PAL_B | AnalogVideo_PAL_G), E_INVALIDARG);
    ASSERT_EQ(decoder->put_TVFormat(AnalogVideo_NTSC_M), S_OK);
    decoder->get_TVFormat(&current);
    decoder->get_NumberOfLines(&lines);
    EXPECT_EQ(current, AnalogVideo_NTSC_M);
    // The line count follows the standard just set: 525 for NTSC, where the PAL and SECAM formats
    // have 625.
    EXPECT_EQ(lines, 525);

    // The same standard as the kernel-streaming tuner property of the decoder's filter.
    KSPROPERTY_TUNER_STANDARD_S standard{};
    DWORD returned = 0;
    ASSERT_EQ(ks->Get(PROPSETID_TUNER, KSPROPERTY_TUNER_STANDARD, nullptr, 0, &standard, sizeof standard, &returned),
              S_OK);
    EXPECT_EQ(standard.Standard, static_cast<ULONG>(AnalogVideo_NTSC_M));
    // Now the other direction, set through the property and read through the decoder, which shows
    // that both interfaces work on one value.
    standard.Standard = AnalogVideo_SECAM_L;
    ASSERT_EQ(ks->Set(PROPSETID_TUNER, KSPROPERTY_TUNER_STANDARD, nullptr, 0, &standard, sizeof standard), S_OK);
    decoder->get_TVFormat(&current);
    EXPECT_EQ(current, AnalogVideo_SECAM_L);
}

// Tuning rules of the air, the device set's plug notifications and the description's errors.
#include <gtest/gtest.h>

#include <set>

#include "broadcast/Air.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/ChannelPlan.h"
#include "broadcast/DeviceSet.h"

using namespace broadcast;

namespace
{
// Loaded once, at the first call, and shared by the tests below. It is handed out as const, so one
// test cannot retune or alter it for another.
const Air& DefaultAir()
{
    static Air air(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
    return air;
}

// Frequencies and oscillators are in kHz. The rows below pass 0 for an oscillator or switch that
// is not there and -1 for a symbol rate that is not set.
TuneRequest Satellite(int64_t frequency, Polarisation pol, int64_t low, int64_t high, int64_t sw,
                      int symbolRate = 22000)
{
    TuneRequest q;
    q.Std = Standard::DVBS;
    q.FrequencyKHz = frequency;
    q.Pol = pol;
    q.SymbolRate = symbolRate;
    q.LnbLowKHz = low;
    q.LnbHighKHz = high;
    q.LnbSwitchKHz = sw;
    return q;
}
} // namespace

// An LNB shifts the carrier down by its oscillator, the low one below the switch frequency and the
// high one above it. So 11494000 with 9750000 arrives at 1744000 kHz, and 11953000 with 10600000
// at 1353000 kHz. A wrong polarisation or oscillator means no signal at all, while a wrong symbol
// rate leaves the carrier present but not locked.
TEST(AirTest, SatelliteLocksOnlyWhenPolarisationBandAndLnbFit)
{
    using P = Polarisation;
    struct Row
    {
        const char* What;
        TuneRequest Request;
        bool Present, Locked;
        uint16_t Tsid;
    };
    // Two rows fail by their sums: with no switch, 12109000 - 9750000 gives 2359000 kHz, and with
    // the switch at 12000000, 11953000 - 9750000 gives 2203000 kHz. Both lie above 2150000 kHz,
    // the usual top of a receiver's input range. The wrong low oscillator gives 1794000 kHz, which
    // is 50 MHz away from where the transponder should be.
    const Row rows[] = {
        {"low band, universal LNB", Satellite(11494000, P::LinearH, 9750000, 10600000, 11700000), true, true, 1101},
        {"high band, universal LNB", Satellite(11953000, P::LinearH, 9750000, 10600000, 11700000, 27500), true, true,
         1102},
        {"high band vertical", Satellite(12109000, P::LinearV, 9750000, 10600000, 11700000, 27500), true, true, 1103},
        {"wrong polarisation", Satellite(11494000, P::LinearV, 9750000, 10600000, 11700000), false, false, 0},
        {"polarisation not set", Satellite(11494000, P::NotSet, 9750000, 10600000, 11700000), false, false, 0},
        {"no band switch: high transponder out of IF range", Satellite(12109000, P::LinearV, 9750000, 0, 0, 27500),
         false, false, 0},
        {"switch too high: high band asked with low oscillator",
         Satellite(11953000, P::LinearH, 9750000, 10600000, 12000000, 27500), false, false, 0},
        {"wrong low oscillator", Satellite(11494000, P::LinearH, 9700000, 10600000, 11700000), false, false, 0},
        {"no oscillator at all", Satellite(11494000, P::LinearH, 0, 0, 0), false, false, 0},
        {"symbol rate off", Satellite(11494000, P::LinearH, 9750000, 10600000, 11700000, 27500), true, false, 1101},
        {"symbol rate not set", Satellite(11494000, P::LinearH, 9750000, 10600000, 11700000, -1), true, true, 1101},
        {"transponder in the file but off the air", Satellite(11836000, P::LinearH, 9750000, 10600000, 11700000, 27500),
         false, false, 0},
        {"weak carrier", Satellite(10744000, P::LinearH, 9750000, 10600000, 11700000), true, false, 1104},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.What);
        const SignalReport r = DefaultAir().Tune(row.Request);
        EXPECT_EQ(r.Present, row.Present);
        EXPECT_EQ(r.Locked, row.Locked);
        // A report without a multiplex counts as 0, which is what the rows with no signal expect.
        // A carrier that is present but not locked still names its multiplex, as the rows with
        // 1101 and 1104 show.
        EXPECT_EQ(r.Multiplex ? r.Multiplex->TransportStreamId : 0, row.Tsid);
        if (!r.Present)
        {
            EXPECT_EQ(r.Quality, 0);
        }
    }
}

// Present and Locked are checked apart: the right frequency with a wrong bandwidth or modulation
// still finds a carrier but cannot lock to it. Each standard starts from a fresh request, so no
// field set for one leaks into the next.
TEST(AirTest, TerrestrialCableAndAtscTuning)
{
    TuneRequest t;
    t.Std = Standard::DVBT;
    t.FrequencyKHz = 506000;
    t.BandwidthMHz = 8;
    EXPECT_TRUE(DefaultAir().Tune(t).Locked);
    t.BandwidthMHz = 7;
    EXPECT_FALSE(DefaultAir().Tune(t).Locked);
    EXPECT_TRUE(DefaultAir().Tune(t).Present);
    // The bandwidth is still 7 here, which alone would prevent a lock, so the check is on Present:
    // it shows that no carrier was found.
    t.FrequencyKHz = 658000; // listed in the network file, nothing on the air
    EXPECT_FALSE(DefaultAir().Tune(t).Present);

    TuneRequest c;
    c.Std = Standard::DVBC;
    c.FrequencyKHz = 306000;
    c.SymbolRate = 6900;
    const SignalReport cable = DefaultAir().Tune(c);
    EXPECT_TRUE(cable.Locked);
    EXPECT_EQ(cable.StrengthDb, -35);
    EXPECT_EQ(cable.Quality, 99);

    TuneRequest a;
    a.Std = Standard::ATSC;
    a.PhysicalChannel = 33; // by channel number, no frequency
    a.Modulation = ModulationVsb8;
    EXPECT_TRUE(DefaultAir().Tune(a).Locked);
    a.Modulation = ModulationVsb16;
    EXPECT_FALSE(DefaultAir().Tune(a).Locked);
    // Channel 14 starts at 470 MHz and each channel is 6 MHz wide, so channel 33 starts at 470 +
    // 19 * 6 = 584 MHz and has its centre 3 MHz higher, at 587 MHz.
    EXPECT_EQ(ChannelPlan::AtscCentreKHz(33), 587000u);
}

TEST(AirTest, AnalogStationFadesWithDistance)
{
    // Country 49 has UHF channels 8 MHz apart, with the picture carrier of channel 21 at 471.25
    // MHz, so channel 27 is at 471.25 + 6 * 8 = 519.25 MHz.
    const uint32_t carrier = ChannelPlan::VideoFrequencyHz(49, 27);
    EXPECT_EQ(carrier, 519250000u);
    const AnalogReport exact = DefaultAir().TuneAnalog(49, carrier);
    // Has to be an ASSERT, since the lines below follow the Channel pointer.
    ASSERT_TRUE(exact.Present);
    EXPECT_EQ(exact.Channel->Name, "Zweites Programm");
    EXPECT_EQ(exact.Quality, 91);
    // Half a megahertz off, the station is still received at a lower quality; 2 MHz off, it is
    // gone. The quality is compared with the exact tuning rather than with a number, so the slope
    // of the fade may change without breaking this.
    const AnalogReport off = DefaultAir().TuneAnalog(49, carrier + 500000);
    EXPECT_TRUE(off.Present);
    EXPECT_LT(off.Quality, exact.Quality);
    EXPECT_FALSE(DefaultAir().TuneAnalog(49, carrier + 2000000).Present);
}

// The analog air is one place per country: a tuner set to a country's plan finds that country's
// stations only, also where another plan's station shares the carrier (175.25 MHz is channel 7 in
// the United States and E5 in Germany; 519.25 MHz is 22 and 27; 487.25 MHz is 23 in both the
// United Kingdom and Germany).
TEST(AirTest, AnAnalogTunerReceivesTheStationsOfItsCountryOnly)
{
    const struct
    {
        int Country;
        int Channel;
        const char* Station; // nullptr: none
    } Cases[] = {
        {1, 4, "WNYA"},
        {1, 7, "WNYB"},
        {1, 13, "WNYE"},
        {1, 22, nullptr},
        {49, 5, "Erstes Programm"},
        {49, 27, "Zweites Programm"},
        {49, 23, nullptr},
        {44, 23, "Channel North"},
        {44, 27, nullptr},
        {33, 5, nullptr},
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(std::to_string(c.Country) + "/" + std::to_string(c.Channel));
        // The channel becomes a carrier through its own country's plan, so rows such as 1/22 and
        // 49/27 tune the same 519.25 MHz and differ only in the country passed.
        const AnalogReport report = DefaultAir().TuneAnalog(c.Country,
                                                            ChannelPlan::VideoFrequencyHz(c.Country, c.Channel));
        // Stops the test on a mismatch, because Channel is followed below when a station is
        // expected. The remaining rows are then not run.
        ASSERT_EQ(report.Present, c.Station != nullptr);
        if (c.Station)
        {
            EXPECT_EQ(report.Channel->Name, c.Station);
            EXPECT_EQ(report.Channel->CountryCode, c.Country);
        }
    }
}

// Tuners are gathered in sets, so a second tuner of a kind already there does not matter here.
// Cameras and audio devices are counted, so there must be exactly one of each.
TEST(DescriptionTest, DefaultDescriptionHasEveryDeviceKind)
{
    const auto d = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    std::set<int> analogTypes;
    std::set<Standard> standards;
    int cameras = 0, audio = 0;
    for (const DeviceInfo& dev : d.Devices())
    {
        if (dev.Kind == DeviceKind::AnalogTuner)
            analogTypes.insert(static_cast<int>(dev.AnalogType));
        if (dev.Kind == DeviceKind::DigitalTuner)
            standards.insert(dev.DigitalStandard);
        cameras += dev.Kind == DeviceKind::Camera;
        audio += dev.Kind == DeviceKind::AudioCapture;
    }
    EXPECT_EQ(analogTypes, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(standards.size(), 4u);
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(audio, 1);
}

TEST(DescriptionTest, BrokenDescriptionsGiveAClearError)
{
    // Left open on purpose: each row that uses it adds one device and the closing tags, so the
    // text is well-formed and the error comes from the device.
    const std::string head = "<Broadcast><Devices>";
    // An ATSC multiplex of two channels with the given extra attributes.
    const auto atsc = [](const std::string& attributes) {
        return "<Broadcast><Air><Network standard=\"ATSC\" id=\"0\" name=\"n\"><Multiplex frequency=\"1\" "
               "channel=\"33\" "
               "tsid=\"1\" strength=\"0\" quality=\"0\" " +
               attributes +
               ">"
               "<Service id=\"1\" name=\"a\" major=\"2\" minor=\"1\" type=\"tv\" languages=\"eng\"/>"
               "<Service id=\"2\" name=\"b\" major=\"2\" minor=\"2\" type=\"tv\" "
               "languages=\"eng\"/></Multiplex></Network></Air></Broadcast>";
    };
    // Expected is a part of the message rather than the whole, so the wording around it may
    // change.
    struct Row
    {
        std::string Text;
        std::string Expected;
    };
    // The multiplex built by atsc has services 1 and 2, so a valid vctOrder lists both once, in
    // either order: "2 1 3" names a stranger, "2 2" repeats one and "2" leaves out service 1. The
    // last row's text is 1001 bytes, one over the limit.
    const Row rows[] = {
        {"<Broadcast><Devices>", "not well-formed XML"},
        {"<Other/>", "document element must be <Broadcast>"},
        {head + "<Device kind=\"digital\" standard=\"DVB-X\" friendlyName=\"a\" path=\"p\"/></Devices></Broadcast>",
         "unknown standard \"DVB-X\""},
        {head + "<Device kind=\"analog\" type=\"MPEG2_PS\" friendlyName=\"a\" path=\"p\" country=\"4x\" "
                "formats=\"PAL_B\"/></Devices></Broadcast>",
         "attribute \"country\" is not a number"},
        {head + "<Device kind=\"camera\" friendlyName=\"a\"/></Devices></Broadcast>", "missing attribute \"path\""},
        {"<Broadcast><Air><Network standard=\"DVB-T\" id=\"1\" name=\"n\"><Multiplex frequency=\"1\" bandwidth=\"8\" "
         "tsid=\"1\" strength=\"0\" quality=\"0\">"
         "<Service id=\"1\" name=\"s\" provider=\"p\" type=\"tv\" languages=\"deu\" "
         "schedule=\"none\"/></Multiplex></Network></Air></Broadcast>",
         "unknown schedule \"none\""},
        {atsc("vctOrder=\"2 1 3\""), "names \"3\", which is no service"},
        {atsc("vctOrder=\"2 2\""), "names service 2 twice"},
        {atsc("vctOrder=\"2\""), "must name every service"},
        {atsc("sdt=\"false\""), "an ATSC multiplex carries no SDT"},
        {"<Broadcast><Air><Schedule name=\"s\" days=\"1\" duration=\"60\"><Programme><Text lang=\"eng\" title=\"t\" "
         "description=\"d\" extended=\"" +
             std::string(1001, 'x') + "\"/></Programme></Schedule></Air></Broadcast>",
         "\"extended\" is longer than 1000 bytes"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Text);
        try
        {
            // The second argument is the name that errors report as their source, and the handler
            // looks for it in the message. Reaching the next line means the text was accepted,
            // which fails the row.
            BroadcastDescription::LoadText(row.Text, "test.xml");
            ADD_FAILURE() << "no error";
        }
        catch (const DescriptionError& e)
        {
            EXPECT_NE(std::string(e.what()).find("test.xml"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(row.Expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(BroadcastDescription::LoadFile("/nonexistent/broadcast.xml"), DescriptionError);
}

namespace
{
// Keeps arrivals and removals in one list, marked + and -, so a single comparison checks their
// order, their number and the devices they concern.
class Recorder : public DeviceListener
{
public:
    void OnDeviceArrival(const DeviceInfo& d) override { Events.push_back("+" + d.DevicePath); }
    void OnDeviceRemoval(const DeviceInfo& d) override { Events.push_back("-" + d.DevicePath); }
    std::vector<std::string> Events;
};
} // namespace

TEST(DeviceSetTest, PlugAndUnplugReachListeners)
{
    DeviceSet set(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Devices());
    const auto tuners = set.PluggedDevices(DeviceKind::DigitalTuner);
    // Must stop the test when it fails, as tuners[0] and tuners[1] are used below.
    ASSERT_EQ(tuners.size(), 4u);
    const std::string path = tuners[1].DevicePath;
    EXPECT_STREQ(DeviceSet::InterfaceClass(tuners[1]), KSCATEGORY_BDA_NETWORK_TUNER_TEXT);

    Recorder recorder;
    set.AddListener(&recorder);
    EXPECT_TRUE(set.Unplug(path));
    EXPECT_FALSE(set.Unplug(path)); // already out: no second notice
    EXPECT_EQ(set.PluggedDevices(DeviceKind::DigitalTuner).size(), 3u);
    EXPECT_TRUE(set.Plug(path));
    EXPECT_FALSE(set.Plug("no such device"));
    // Copies an existing tuner and changes only its path, so that Add accepts it shows that
    // devices are told apart by path. Adding the same path again is refused.
    DeviceInfo extra = tuners[0];
    extra.DevicePath = "\\\\?\\usb#vid_1234&pid_0001#1#{71985f48-1ca1-11d3-9cc8-00c04f7971e0}";
    EXPECT_TRUE(set.Add(extra));
    EXPECT_FALSE(set.Add(extra));
    // The set holds a plain pointer to recorder, which is destroyed before the set, so it has to
    // be taken off the list first. The Unplug that follows must leave no entry.
    set.RemoveListener(&recorder);
    set.Unplug(path);
    // Three entries from seven calls: the refused calls and the Unplug after the listener was
    // removed add nothing.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"-" + path, "+" + path, "+" + extra.DevicePath}));
}

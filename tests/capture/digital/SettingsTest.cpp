// The settings of the four standards over the network description files: what each selection
// stores, the edges of the description files (small fixture files beside the real four), the
// members that do not fit the standard in force, and the signal values.
#include <gtest/gtest.h>

#include "DigitalRig.h"
#include "dshow/devices/BdaTunerFaults.h"

#include <fstream>
#include <functional>
#include <limits>

using namespace digital_test;

namespace
{
// The start value of -999 is expected by no check here, so a getter that leaves its output
// unwritten fails the comparison. The HRESULT is dropped: where the return code matters, a case
// must check it in a call of its own.
LONG Number(const std::function<HRESULT(LONG*)>& get)
{
    LONG value = -999;
    get(&value);
    return value;
}

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the path goes back to a caller that loads it. A file of the same name is overwritten. A
// failed write is not reported here and shows only in the load that follows.
std::string WriteFile(const std::string& folder, const char* name, const char* text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Fixtures with the description files' edges.
const char* const SatelliteEdges = R"(<?xml version="1.0"?>
<Parameters><DVB-S><satellite name="Test Sat">
  <transponder name="Vertical" frequency="11778" polarization="V" symbolrate="27500"/>
  <transponder name="Lower case" frequency="11778" polarization="v" symbolrate="27500"/>
  <transponder name="Not a number" frequency="12x" polarization="H"/>
  <transponder name="Largest in kHz" frequency="2147483" polarization="H"/>
  <transponder name="Too large in kHz" frequency="2147484" polarization="H"/>
</satellite></DVB-S></Parameters>)";

// Both networks have the same region and differ in the provider, one of them empty, so the two
// forms of a provider's display name come from one file.
const char* const TerrestrialEdges = R"(<?xml version="1.0"?>
<Parameters><DVB-T>
  <network region="North" provider=""><item name="A" frequency="474000" inversion="1" bandwidth="8"/></network>
  <network region="North" provider="Alpha"><item name="B" frequency="482000" inversion="0" bandwidth="7"/></network>
</DVB-T></Parameters>)";

// The twelve channels run from 14 to 25 without a gap, so an item's index is its channel minus 14,
// and each frequency is 6000 above the one before. The checks on item 11 depend on this order. The
// second network has no items and carries the two limits of a 32-bit LONG as its channel range.
const char* const AtscEdges = R"(<?xml version="1.0"?>
<Parameters><ATSC><network region="Test" minPhysicalChannel="14" maxPhysicalChannel="25">
  <item name="C14" frequency="473000" channel="14"/><item name="C15" frequency="479000" channel="15"/>
  <item name="C16" frequency="485000" channel="16"/><item name="C17" frequency="491000" channel="17"/>
  <item name="C18" frequency="497000" channel="18"/><item name="C19" frequency="503000" channel="19"/>
  <item name="C20" frequency="509000" channel="20"/><item name="C21" frequency="515000" channel="21"/>
  <item name="C22" frequency="521000" channel="22"/><item name="C23" frequency="527000" channel="23"/>
  <item name="C24" frequency="533000" channel="24"/><item name="C25" frequency="539000" channel="25"/>
</network>
<network region="Absurd" minPhysicalChannel="-2147483648" maxPhysicalChannel="2147483647"/>
</ATSC></Parameters>)";

// One reference to each of the four interfaces, all from the same server and held through the
// whole test. This lets a case call an interface whose standard is not the one in force.
struct Settings
{
    ComPtr<IDVBSSettings> S;
    ComPtr<IDVBTSettings> T;
    ComPtr<IDVBCSettings> C;
    ComPtr<IATSCSettings> A;
};

// Takes the tuner of a standard (selects it; no graph is needed for the settings).
void Select(DigitalRig& rig, LONG standard)
{
    ULONG count = 0;
    rig.Device->get_deviceCount(&count);
    for (ULONG i = 0; i < count; ++i)
    {
        // The type is asked of the server for the device in use, so the device has to be selected
        // before the question. On a match the function returns at once and leaves that tuner
        // selected; this is its actual result.
        rig.Device->put_deviceNum(i);
        LONG type = 0;
        rig.Server->get_digitalTVType(&type);
        if (type == standard)
            return;
    }
    // FAIL() returns from this function only and needs it to return void, which is why the tuner
    // is not handed back as a return value.
    FAIL() << "no tuner of standard " << standard;
}

// Loads a file through the terrestrial interface and returns the loaded flag. The flag starts as
// VARIANT_FALSE, so a call that never writes it counts as not loaded. The BSTR stays owned here
// and is freed after the call. The HRESULT is passed on only if the caller gives a place for it.
VARIANT_BOOL Load(IDVBTSettings* settings, const std::string& path, HRESULT* result = nullptr)
{
    VARIANT_BOOL loaded = VARIANT_FALSE;
    BSTR text = com::StringToBstr(path);
    const HRESULT hr = settings->LoadNetworksInfoXML(text, &loaded);
    SysFreeString(text);
    if (result)
        *result = hr;
    return loaded;
}
} // namespace

// The cases share one rig and one set of interfaces and build on each other, so their order
// matters. The case about members of another standard expects transponder 2, left by the DVB-S
// edges case, and the last case expects the three providers which the case before it loaded.
TEST(DigitalSettings, DescriptionFilesGiveTheSettingsTheirSelectionsStore)
{
    DigitalRig rig;
    ASSERT_EQ(rig.Device->DetectDevices(), S_OK);
    Settings s;
    rig.Server->GetDVBSInterface(&s.S);
    rig.Server->GetDVBTInterface(&s.T);
    rig.Server->GetDVBCInterface(&s.C);
    rig.Server->GetATSCInterface(&s.A);
    ASSERT_TRUE(s.S && s.T && s.C && s.A);
    const std::string satellites = WriteFile(rig.Root.Path(), "satellites.xml", SatelliteEdges);
    const std::string terrestrial = WriteFile(rig.Root.Path(), "terrestrial.xml", TerrestrialEdges);
    const std::string atsc = WriteFile(rig.Root.Path(), "atsc.xml", AtscEdges);

    struct Case
    {
        const char* Name;
        LONG Standard;
        std::function<void()> Check;
    };
    // The lambdas run only in the loop at the end, after the tuner of their standard is selected.
    // They capture by reference, so the rig, the interfaces and the fixture paths must be declared
    // before this table and outlive it.
    const Case cases[] = {
        {"DVB-S file: satellites, transponders, MHz to kHz", DTV_TYPE_DVBS,
         [&] {
             VARIANT_BOOL loaded = VARIANT_FALSE;
             BSTR path = com::StringToBstr(NetworksFile("DVBS_transponders.xml"));
             EXPECT_EQ(s.S->LoadTranspondersInfoXML(path, &loaded), S_OK);
             SysFreeString(path);
             EXPECT_EQ(loaded, VARIANT_TRUE);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_satellitesCount(v); }), 3);
             s.S->put_satelliteNum(0);
             EXPECT_EQ(Text([&](BSTR* t) { return s.S->get_satelliteName(t); }), "Astra 19.2E");
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transpondersCount(v); }), 6);
             EXPECT_EQ(s.S->put_transponderNum(0), S_OK);
             EXPECT_EQ(Text([&](BSTR* t) { return s.S->get_transponderName(t); }), "1.007 Nordlicht 3/4");
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderFrequency(v); }), 11494000);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderPolarization(v); }), 1);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderSymbolRate(v); }), 22000);
         }},
        {"DVB-S edges: 11778 V 27500, lower-case v, frequencies that are no number or too large", DTV_TYPE_DVBS,
         [&] {
             VARIANT_BOOL loaded = VARIANT_FALSE;
             BSTR path = com::StringToBstr(satellites);
             s.S->LoadTranspondersInfoXML(path, &loaded);
             SysFreeString(path);
             // A transponder index counts within the selected satellite, so the satellite is
             // chosen first after each load.
             s.S->put_satelliteNum(0);
             s.S->put_transponderNum(0);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderFrequency(v); }), 11778000);
             // A capital V is stored as 2, while the lower-case v of the next transponder gives
             // -1: the letter is matched by case.
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderPolarization(v); }), 2);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderSymbolRate(v); }), 27500);
             s.S->put_transponderNum(1);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderPolarization(v); }), -1);
             // Megahertz whose kilohertz do not fit 32 bits are none.
             s.S->put_transponderNum(3);
             // 2147483 * 1000 = 2147483000 is still 647 below the largest LONG. One megahertz more
             // gives 2147484000, which is 353 above it, and the frequency reads 0.
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderFrequency(v); }), 2147483000);
             s.S->put_transponderNum(4);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderFrequency(v); }), 0);
             // "12x" gives 0 and not 12, so leading digits alone do not count, and the absent
             // symbol rate reads 0 as well. This selection has to stay the last one of the case,
             // because a later case reads index 2 back.
             s.S->put_transponderNum(2);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderFrequency(v); }), 0);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderSymbolRate(v); }), 0);
             // The 8-bit antenna values keep the low 8 bits.
             s.S->put_antennaDiSEqC(0x1FF);
             // 0x1FF is 511; its low 8 bits are 0xFF, read back as the unsigned 255 and not as -1.
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_antennaDiSEqC(v); }), 255);
         }},
        {"DVB-T file and the provider names North, North - Alpha", DTV_TYPE_DVBT,
         [&] {
             EXPECT_EQ(Load(s.T, NetworksFile("DVBT_networks.xml")), VARIANT_TRUE);
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_providersCount(v); }), 3);
             s.T->put_providerNum(0);
             EXPECT_EQ(Text([&](BSTR* t) { return s.T->get_providerName(t); }), "Berlin - Sendenetz Berlin");
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_networksCount(v); }), 4);
             s.T->put_networkNum(0);
             EXPECT_EQ(Text([&](BSTR* t) { return s.T->get_networkName(t); }), "Channel 25");
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_networkFrequency(v); }), 506000);
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_networkInversion(v); }), 0);
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_networkBandwidth(v); }), 8);
             EXPECT_EQ(Load(s.T, terrestrial), VARIANT_TRUE);
             s.T->put_providerNum(0);
             // With an empty provider the name is the region alone, without the " - " that joins
             // the two parts otherwise.
             EXPECT_EQ(Text([&](BSTR* t) { return s.T->get_providerName(t); }), "North");
             s.T->put_networkNum(0);
             // The file's inversion="1" reads back as -1, the numeric value of VARIANT_TRUE.
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_networkInversion(v); }), -1);
             s.T->put_providerNum(1);
             EXPECT_EQ(Text([&](BSTR* t) { return s.T->get_providerName(t); }), "North - Alpha");
             // An item index without an element: the name reads empty, the values stay reset.
             s.T->put_networkNum(7);
             EXPECT_EQ(Text([&](BSTR* t) { return s.T->get_networkName(t); }), "");
             // A value that was reset reads -1, unlike the 0 that an unusable satellite frequency
             // gives above.
             EXPECT_EQ(Number([&](LONG* v) { return s.T->get_networkFrequency(v); }), -1);
         }},
        {"DVB-C file, read through the cable interface", DTV_TYPE_DVBC,
         [&] {
             VARIANT_BOOL loaded = VARIANT_FALSE;
             BSTR path = com::StringToBstr(NetworksFile("DVBC_networks.xml"));
             s.C->LoadNetworksInfoXML(path, &loaded);
             SysFreeString(path);
             EXPECT_EQ(loaded, VARIANT_TRUE);
             s.C->put_providerNum(0);
             EXPECT_EQ(Text([&](BSTR* t) { return s.C->get_providerName(t); }), "Kabelnetz Nord");
             s.C->put_networkNum(2);
             // The frequency, QAM and symbol rate all come from the single selection of item 2;
             // none of them is set on its own.
             EXPECT_EQ(Number([&](LONG* v) { return s.C->get_networkFrequency(v); }), 498000);
             EXPECT_EQ(Number([&](LONG* v) { return s.C->get_networkQAM(v); }), 256);
             EXPECT_EQ(Number([&](LONG* v) { return s.C->get_networkSymbolRate(v); }), 6900);
         }},
        {"ATSC: channel 25 - 14 selects item 11, absurd channels none; frequency refused while tuning by channel",
         DTV_TYPE_ATSC,
         [&] {
             VARIANT_BOOL loaded = VARIANT_FALSE;
             BSTR path = com::StringToBstr(NetworksFile("ATSC_networks.xml"));
             s.A->LoadNetworksInfoXML(path, &loaded);
             SysFreeString(path);
             EXPECT_EQ(loaded, VARIANT_TRUE);
             s.A->put_providerNum(0);
             EXPECT_EQ(Text([&](BSTR* t) { return s.A->get_providerName(t); }), "New York");
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_maxPhysicalChannel(v); }), 69);
             s.A->put_networkNum(0);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_networkModulation(v); }), -1);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_physicalChannel(v); }), 0);
             // Nothing has switched the mode yet, so this shows that tuning by channel numbers is
             // in force from the start. The same value is accepted further down, once the mode is
             // off.
             EXPECT_EQ(s.A->put_networkFrequency(600000), S_FALSE);
             path = com::StringToBstr(atsc);
             s.A->LoadNetworksInfoXML(path, &loaded);
             SysFreeString(path);
             s.A->put_providerNum(0);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_minPhysicalChannel(v); }), 14);
             EXPECT_EQ(s.A->put_physicalChannel(25), S_OK);
             // 25 - 14 = 11, the index of the last item. Its frequency is taken from the file as
             // written, without the factor of 1000 that satellite frequencies get.
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_networkNum(v); }), 11);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_networkFrequency(v); }), 539000);
             // A channel whose distance from the lowest one does not fit selects no item.
             EXPECT_EQ(s.A->put_physicalChannel(std::numeric_limits<LONG>::min()), S_OK);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_networkNum(v); }), -1);
             // Physical channels beyond any channel plan read as 0.
             s.A->put_providerNum(1);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_minPhysicalChannel(v); }), 0);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_maxPhysicalChannel(v); }), 0);
             s.A->put_providerNum(0);
             // Switching the mode swaps which setter is refused: the frequency is now stored, and
             // the physical channel answers S_FALSE.
             s.A->put_tuneByChannelNumbers(VARIANT_FALSE);
             EXPECT_EQ(s.A->put_networkFrequency(600000), S_OK);
             EXPECT_EQ(Number([&](LONG* v) { return s.A->get_networkFrequency(v); }), 600000);
             EXPECT_EQ(s.A->put_physicalChannel(20), S_FALSE);
         }},
        {"members of another standard answer S_FALSE and change nothing", DTV_TYPE_DVBT,
         [&] {
             s.S->put_satelliteNum(0);
             EXPECT_EQ(s.S->put_transponderNum(3), S_FALSE);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderFrequency(v); }), -1);
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderPolarization(v); }), -1);
             // Index 2 is what the DVB-S edges case left behind, so the refused selection of 3 has
             // not overwritten it.
             EXPECT_EQ(Number([&](LONG* v) { return s.S->get_transponderNum(v); }), 2);
             // Starts as VARIANT_TRUE so that the check below proves the refused call itself
             // writes VARIANT_FALSE.
             VARIANT_BOOL loaded = VARIANT_TRUE;
             BSTR path = com::StringToBstr(NetworksFile("DVBS_transponders.xml"));
             EXPECT_EQ(s.S->LoadTranspondersInfoXML(path, &loaded), S_FALSE);
             SysFreeString(path);
             EXPECT_EQ(loaded, VARIANT_FALSE);
             // The cable interface loads the list of the standard in force.
             path = com::StringToBstr(NetworksFile("DVBT_networks.xml"));
             EXPECT_EQ(s.C->LoadNetworksInfoXML(path, &loaded), S_OK);
             SysFreeString(path);
             EXPECT_EQ(loaded, VARIANT_TRUE);
             // The next case reads this count through the terrestrial interface after its failed
             // loads, so these three providers must stay loaded.
             EXPECT_EQ(Number([&](LONG* v) { return s.C->get_providersCount(v); }), 3);
         }},
        {"a file that cannot be read keeps the list and leaves 2000 with the file and why", DTV_TYPE_DVBT,
         [&] {
             // The text breaks off inside the start tag of a network, so the file exists but is
             // not well-formed XML. With the missing file it covers both ways a read can fail.
             const std::string damaged = WriteFile(rig.Root.Path(), "damaged.xml", "<Parameters><DVB-T><network");
             for (const std::string& path : {rig.Root.Path() + "/missing.xml", damaged})
             {
                 HRESULT hr = S_OK;
                 EXPECT_EQ(Load(s.T, path, &hr), VARIANT_FALSE);
                 EXPECT_EQ(hr, S_FALSE);
                 LONG number = 0;
                 BSTR text = nullptr;
                 rig.Device->GetLastError(&number, &text);
                 EXPECT_EQ(number, 2000);
                 // rfind with position 0 matches only at the start, so this is a prefix test: the
                 // message must begin with the quoted path, a colon and a space. The reason after
                 // it is left open and is printed on a failure.
                 EXPECT_EQ(com::BstrToString(text).rfind("\"" + path + "\": ", 0), 0u) << com::BstrToString(text);
                 SysFreeString(text);
                 EXPECT_EQ(Number([&](LONG* v) { return s.T->get_providersCount(v); }), 3);
             }
         }},
    };
    for (const Case& c : cases)
    {
        // Adds the case name to failures reported inside the lambda, whose line alone would not
        // tell the state the earlier cases left.
        SCOPED_TRACE(c.Name);
        Select(rig, c.Standard);
        c.Check();
    }
}

TEST(DigitalSettings, DeviceMembersOfTheDigitalServer)
{
    DigitalRig rig;
    LONG mode = -1;
    rig.Server->get_workMode(&mode);
    EXPECT_EQ(mode, 0);
    // 5 is no accepted mode. The return code is not looked at; what counts is that the mode still
    // reads 0, while the 1 set afterwards is taken.
    rig.Server->put_workMode(5);
    rig.Server->get_workMode(&mode);
    EXPECT_EQ(mode, 0);
    rig.Server->put_workMode(1);
    rig.Server->get_workMode(&mode);
    EXPECT_EQ(mode, 1);
    ComPtr<IUnknown> object;
    // The reserved number is a success without an object, so callers must test the pointer and not
    // only the result. An unknown number such as 99 fails instead and leaves error 2000.
    EXPECT_EQ(rig.Device->GetControlInterface(DEVICE_CONTROL_RESERVED, &object), S_OK);
    EXPECT_FALSE(object);
    EXPECT_EQ(rig.Device->GetControlInterface(99, &object), E_NOINTERFACE);
    EXPECT_EQ(rig.LastError(), 2000);
    EXPECT_EQ(rig.Device->GetControlInterface(DEVICE_CONTROL_TS_CONTROL, &object), S_OK);
    ComPtr<ITransportStreamControl> control;
    EXPECT_EQ(object->QueryInterface(IID_PPV_ARGS(&control)), S_OK);
    // After the successful request the last error reads 0, so the 2000 of the refused one does not
    // linger.
    EXPECT_EQ(rig.LastError(), 0);
    EXPECT_EQ(rig.Device->put_deviceOutputNum(1), S_FALSE);
    ULONG inputs = 0;
    rig.Device->get_deviceInputCount(&inputs);
    EXPECT_EQ(inputs, 1u);
    EXPECT_EQ(rig.Device->put_deviceNum(17), E_INVALIDARG);
}

TEST(DigitalSettings, SignalNeedsAFrequencyAndIsClampedToPercent)
{
    DigitalRig rig;
    ASSERT_TRUE(rig.InitTuner(DTV_TYPE_DVBT));
    LONG quality = -1;
    // No frequency set: 0, and the tuner is not asked.
    EXPECT_EQ(rig.Server->get_signalQuality(&quality), S_OK);
    EXPECT_EQ(quality, 0);
    // The log is the evidence that the tuner was not asked: a quality of 0 alone could also have
    // come from the tuner.
    EXPECT_EQ(rig.LogText().find("signalQuality"), std::string::npos);
    // Selecting an item and applying it gives the server a frequency; from here on the quality
    // comes from the tuner.
    rig.SelectItem(DTV_TYPE_DVBT, 0);
    rig.Apply();
    struct Row
    {
        // Without a value the tuner reports its own quality, 97 on this multiplex.
        std::optional<LONG> Reported;
        bool Fail;
        LONG Expected;
    };
    // 130 is cut to 100 and -5 is raised to 0. A tuner whose statistics fail gives 0 too, and the
    // call still answers S_OK.
    const Row rows[] = {{std::nullopt, false, 97}, {130, false, 100}, {-5, false, 0}, {std::nullopt, true, 0}};
    for (const Row& row : rows)
    {
        dshow::devices::BdaTunerFaults faults;
        faults.Quality = row.Reported;
        faults.FailStatistics = row.Fail;
        dshow::devices::SetBdaTunerFaults(DvbtPath, faults);
        // Reset for each row, since the last two rows both expect 0 and a value left from the row
        // before would pass unnoticed.
        quality = -1;
        EXPECT_EQ(rig.Server->get_signalQuality(&quality), S_OK);
        EXPECT_EQ(quality, row.Expected) << row.Reported.value_or(-1) << (row.Fail ? " failing" : "");
    }
    LONG strength = 0;
    // The faults are kept outside the rig, so they are cleared before the strength is read. The
    // strength is negative and, unlike the quality, not clamped to 0 to 100.
    dshow::devices::ClearBdaTunerFaults();
    rig.Server->get_signalStrength(&strength);
    EXPECT_EQ(strength, -38);
}

// ATSC tuned by its physical channel, as the program's favourites and scans tune it (the network
// frequency stays unset): the tuner's values, as on the other standards.
TEST(DigitalSettings, SignalOfAnAtscServiceTunedByPhysicalChannel)
{
    DigitalRig rig;
    ASSERT_TRUE(rig.InitTuner(DTV_TYPE_ATSC));
    ComPtr<IATSCSettings> atsc;
    rig.Server->GetATSCInterface(&atsc);
    ASSERT_TRUE(atsc);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    BSTR path = com::StringToBstr(NetworksFile("ATSC_networks.xml"));
    atsc->LoadNetworksInfoXML(path, &loaded);
    SysFreeString(path);
    ASSERT_EQ(loaded, VARIANT_TRUE);
    atsc->put_providerNum(0);
    atsc->put_tuneByChannelNumbers(VARIANT_TRUE);
    // No channel yet: 0, and the tuner is not asked.
    LONG quality = -1, strength = -1;
    EXPECT_EQ(rig.Server->get_signalQuality(&quality), S_OK);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(rig.LogText().find("signalQuality"), std::string::npos);
    // No item is selected and no network frequency is set in this test, so the physical channel
    // alone must count as something to tune to.
    ASSERT_EQ(atsc->put_physicalChannel(33), S_OK);
    ASSERT_EQ(rig.Apply(), S_OK);
    // Services show that the tuning really reached a multiplex, so the signal values below belong
    // to a received channel.
    ASSERT_FALSE(rig.Services().empty());
    EXPECT_EQ(rig.Server->get_signalQuality(&quality), S_OK);
    EXPECT_EQ(rig.Server->get_signalStrength(&strength), S_OK);
    EXPECT_EQ(quality, 90);
    EXPECT_EQ(strength, -44);
}

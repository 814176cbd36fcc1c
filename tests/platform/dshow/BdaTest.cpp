// The BDA half of the layer: the tuning-space container in the machine hive, network providers
// that take only their own tuner, and a tuner that streams the multiplex its tuning locks on,
// follows a new tuning without a restart and stops streaming when it is pulled out.
#include <gtest/gtest.h>

#include "GrabberConsumer.h"
#include "GraphRig.h"
#include "broadcast/DeviceSet.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/bda/BdaInterfaces.h"
#include "dshow/bda/TuningInterfaces.h"
#include "dshow/devices/BdaTuner.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/PinQueries.h"
#include "media/ts/TSDemuxer.h"
#include "support/ScopedTestRoot.h"
#include "win/FakeClock.h"

#include <algorithm>
#include <functional>
#include <thread>

using namespace dshow_test;

namespace
{
const std::string DvbsTuner = "Orbelle BDA DVBS Tuner";
// Key of the DVB-T tuner for the fault table and for Unplug and Plug. It must name the same device
// that the streaming test adds by its friendly name, or the injected fault and the unplug would
// hit a tuner outside the graph.
const std::string DvbtPath = "\\\\?\\usb#vid_2040&pid_5500#0000104857#{71985f48-1ca1-11d3-9cc8-00c04f7971e0}\\{"
                             "3cfd7f6a-0002-4b28-9b2e-a1f0e0c0d002}";

// Creates a COM object by class id. A failure is recorded with EXPECT, since ASSERT cannot be used
// in a function that returns a value, so the test goes on with the pointer as CoCreateInstance
// left it.
template <class Itf>
ComPtr<Itf> Create(const CLSID& clsid)
{
    ComPtr<Itf> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)), S_OK);
    return object;
}

// Wraps a container id as VT_I4, the same type Add hands back. A VT_I4 variant owns no memory, so
// callers need no VariantClear.
VARIANT Id(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The getter hands over a BSTR that the caller owns, so the text is copied before the string is
// freed.
std::string UniqueName(ITuningSpace* space)
{
    BSTR name = nullptr;
    space->get_UniqueName(&name);
    std::string text = com::BstrToString(name);
    SysFreeString(name);
    return text;
}

// Builds a DVB-T space with a default locator at 506000 kHz. The container test reads the system
// type, network type and frequency back from the store, so changing a value here means changing
// its expectations too.
ComPtr<ITuningSpace> DvbtSpace(const std::string& unique)
{
    ComPtr<IDVBTuningSpace> space = Create<IDVBTuningSpace>(CLSID_DVBTuningSpace);
    BSTR name = com::StringToBstr(unique);
    space->put_UniqueName(name);
    // An input BSTR stays the caller's property, so it is freed here once the setter has returned.
    SysFreeString(name);
    space->put_SystemType(DVB_Terrestrial);
    space->put__NetworkType(CLSID_DVBTNetworkProvider);
    ComPtr<ILocator> locator = Create<ILocator>(CLSID_DVBTLocator);
    locator->put_CarrierFrequency(506000);
    space->put_DefaultLocator(locator);
    ComPtr<ITuningSpace> result;
    space->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}

// A DVB-T tune request of the space for a frequency in kHz.
ComPtr<ITuneRequest> DvbtRequest(ITuningSpace* space, LONG frequency)
{
    ComPtr<ITuneRequest> request;
    EXPECT_EQ(space->CreateTuneRequest(&request), S_OK);
    ComPtr<IDVBTLocator> locator = Create<IDVBTLocator>(CLSID_DVBTLocator);
    locator->put_CarrierFrequency(frequency);
    locator->put_Bandwidth(8);
    ComPtr<ILocator> plain;
    locator->QueryInterface(IID_PPV_ARGS(&plain));
    request->put_Locator(plain);
    return request;
}

// Tries the output pins of one filter against the input pins of the next and stops at the first
// pair the graph accepts. A pin already in use refuses, so a second call on the tee moves on to
// another output and opens a second branch.
bool ConnectFirst(IGraphBuilder* graph, IBaseFilter* up, IBaseFilter* down)
{
    for (const ComPtr<IPin>& out : dshow::FilterPins(up, PINDIR_OUTPUT))
        for (const ComPtr<IPin>& in : dshow::FilterPins(down, PINDIR_INPUT))
            if (SUCCEEDED(graph->Connect(out, in)))
                return true;
    return false;
}

// Runs the bytes through a fresh demuxer, so the id found comes from this stretch of stream alone
// and not from an earlier one. The result stays -1 if the demuxer sets no id.
LONG TransportStreamId(const std::vector<BYTE>& bytes)
{
    ComObject<CTSDemuxer>* demuxer = nullptr;
    ComObject<CTSDemuxer>::CreateInstance(&demuxer);
    // Holds a reference while the raw pointer is in use and releases the demuxer on return.
    ComPtr<IUnknown> keep(demuxer->GetUnknown());
    demuxer->SendBytes(bytes.data(), bytes.size());
    LONG id = -1;
    demuxer->GetTransportStreamId(&id);
    return id;
}

class Bda : public ::testing::Test
{
protected:
    // S_OK is demanded and not merely success: S_FALSE would mean that COM was already initialised
    // on this thread, for example by a test that did not balance its calls.
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override
    {
        // Faults are kept outside the test object, so they are cleared here, which also happens
        // when an ASSERT leaves the test early.
        dshow::devices::ClearBdaTunerFaults();
        CoUninitialize();
    }
};
} // namespace

TEST_F(Bda, TuningSpacesLiveInTheMachineHiveUnderTheirIds)
{
    testing_support::ScopedTestRoot root;
    ComPtr<ITuningSpaceContainer> container = Create<ITuningSpaceContainer>(CLSID_SystemTuningSpaces);
    // Starts at a value the container cannot report, so a getter that writes nothing is not
    // mistaken for an empty container.
    LONG count = -1;
    ASSERT_EQ(container->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    VARIANT index;
    VariantInit(&index);
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(container->Add(DvbtSpace(name), &index), S_OK);
    // The index variant is reused by the three Add calls and holds the last id: A got 1, B got 2
    // and C got 3.
    EXPECT_EQ(index.vt, VT_I4);
    EXPECT_EQ(index.lVal, 3);
    // A unique name is taken once; a removed id leaves a gap that others keep their ids across.
    EXPECT_EQ(container->Add(DvbtSpace("B"), nullptr), HRESULT_FROM_WIN32(52));
    ASSERT_EQ(container->Remove(Id(2)), S_OK);
    ASSERT_EQ(container->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    ComPtr<ITuningSpace> space;
    // Ids are not positions. With A and C left, a lookup by position would give C for 2, but the
    // removed id is refused and C is still found under 3.
    EXPECT_EQ(container->get_Item(Id(2), &space), E_INVALIDARG);
    ASSERT_EQ(container->get_Item(Id(3), &space), S_OK);
    EXPECT_EQ(UniqueName(space), "C");

    // What is read back is a new object with the stored values, the default locator's too.
    ComPtr<ITuningSpaceContainer> again = Create<ITuningSpaceContainer>(CLSID_SystemTuningSpaces);
    ASSERT_EQ(again->get_Item(Id(1), &space), S_OK);
    ComPtr<IDVBTuningSpace> dvb;
    ASSERT_EQ(space->QueryInterface(IID_PPV_ARGS(&dvb)), S_OK);
    // Starts as cable, so the check below passes only if the getter really writes the stored
    // terrestrial type. The network GUID and the frequency start at other values for the same
    // reason.
    DVBSystemType type = DVB_Cable;
    dvb->get_SystemType(&type);
    EXPECT_EQ(type, DVB_Terrestrial);
    GUID network = GUID_NULL;
    dvb->get__NetworkType(&network);
    EXPECT_TRUE(network == CLSID_DVBTNetworkProvider);
    ComPtr<ILocator> locator;
    ASSERT_EQ(dvb->get_DefaultLocator(&locator), S_OK);
    LONG frequency = 0;
    locator->get_CarrierFrequency(&frequency);
    EXPECT_EQ(frequency, 506000);
    // A terrestrial space must not offer the satellite interface after it is restored, so the kind
    // of space has survived storage as well.
    ComPtr<IDVBSTuningSpace> satellite;
    EXPECT_EQ(space->QueryInterface(IID_PPV_ARGS(&satellite)), E_NOINTERFACE);
}

// Tries three tuners with four providers, twelve pairs in all. A connection must succeed exactly
// when the provider is the one listed for the tuner, so three pairs connect and the DVB-C provider
// connects to none of these tuners.
TEST_F(Bda, EachTunerTakesOnlyItsOwnStandardsNetworkProvider)
{
    struct Tuner
    {
        std::string Name;
        CLSID Provider;
    };
    const Tuner tuners[] = {{"Skyhollow ATSC Tuner", CLSID_ATSCNetworkProvider},
                            {DvbsTuner, CLSID_DVBSNetworkProvider},
                            {"Digital TV Tuner", CLSID_DVBTNetworkProvider}};
    const CLSID providers[] = {CLSID_ATSCNetworkProvider, CLSID_DVBSNetworkProvider, CLSID_DVBTNetworkProvider,
                               CLSID_DVBCNetworkProvider};
    for (const Tuner& tuner : tuners)
        for (const CLSID& provider : providers)
        {
            // Each pair gets its own graph, so a connection or filter from an earlier pair cannot
            // influence the result.
            GraphRig rig;
            ComPtr<IBaseFilter> network = Create<IBaseFilter>(provider);
            ASSERT_EQ(rig.Graph->AddFilter(network, "Network Provider"), S_OK);
            ComPtr<IBaseFilter> filter = rig.Add(KSCATEGORY_BDA_NETWORK_TUNER, tuner.Name);
            ASSERT_TRUE(filter);
            EXPECT_EQ(ConnectFirst(rig.Graph, network, filter), provider == tuner.Provider)
                << tuner.Name << " with " << com::GuidToString(provider);
        }
}

TEST_F(Bda, TunerStreamsTheLockedMultiplexAndFollowsANewTuningWithoutARestart)
{
    // Declared before the rig and so destroyed after it: the graph is torn down while the test
    // clock still exists.
    WinKernel::FakeClock clock;
    GraphRig rig;
    ComPtr<IBaseFilter> network = Create<IBaseFilter>(CLSID_DVBTNetworkProvider);
    ASSERT_EQ(rig.Graph->AddFilter(network, "Network Provider"), S_OK);
    // Equal friendly names (the DVB-T and the DVB-C tuner): the first of the category is DVB-T.
    ComPtr<IBaseFilter> tuner = rig.Add(KSCATEGORY_BDA_NETWORK_TUNER, "Digital TV Tuner");
    ComPtr<IBaseFilter> tee = Create<IBaseFilter>(CLSID_InfTee);
    ComPtr<IBaseFilter> demux = Create<IBaseFilter>(CLSID_MPEG2Demultiplexer);
    ASSERT_EQ(rig.Graph->AddFilter(tee, "PinTee"), S_OK);
    ASSERT_EQ(rig.Graph->AddFilter(demux, "MPEG2 Demux"), S_OK);
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ComPtr<ITuningSpace> space = DvbtSpace("T");
    ComPtr<ITuner> tuning;
    ASSERT_EQ(network->QueryInterface(IID_PPV_ARGS(&tuning)), S_OK);
    // A request given before the tuner connects reaches it when it does.
    ASSERT_EQ(tuning->put_TuneRequest(DvbtRequest(space, 506000)), S_OK);
    ASSERT_TRUE(ConnectFirst(rig.Graph, network, tuner));
    ASSERT_TRUE(ConnectFirst(rig.Graph, tuner, tee));
    ASSERT_TRUE(ConnectFirst(rig.Graph, tee, demux));
    ASSERT_TRUE(ConnectFirst(rig.Graph, tee, grabber));

    ComPtr<IBDA_Topology> topology;
    ASSERT_EQ(tuner->QueryInterface(IID_PPV_ARGS(&topology)), S_OK);
    ComPtr<IUnknown> node;
    // The input pin comes first. The reversed pair 1, 0 is refused, while 0, 1 finds the node
    // between the tuner's input and output.
    EXPECT_EQ(topology->GetControlNode(1, 0, 0, &node), E_INVALIDARG);
    ASSERT_EQ(topology->GetControlNode(0, 1, 0, &node), S_OK);
    ComPtr<IBDA_SignalStatistics> statistics;
    ASSERT_EQ(node->QueryInterface(IID_PPV_ARGS(&statistics)), S_OK);
    BOOLEAN locked = 0;
    LONG quality = 0, strength = 0;
    ASSERT_EQ(statistics->get_SignalLocked(&locked), S_OK);
    statistics->get_SignalQuality(&quality);
    statistics->get_SignalStrength(&strength);
    // The graph has not been run yet, so the lock comes from the tune request alone, which was
    // given before the tuner was connected.
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(quality, 97);
    EXPECT_EQ(strength, -38);
    // The fault acts on the node already obtained, and 130 comes back as set, not clamped to 100.
    // It is cleared again before the graph runs.
    dshow::devices::BdaTunerFaults faults;
    faults.Quality = 130;
    dshow::devices::SetBdaTunerFaults(DvbtPath, faults);
    statistics->get_SignalQuality(&quality);
    EXPECT_EQ(quality, 130);
    dshow::devices::ClearBdaTunerFaults();

    GrabberConsumer consumer(grabber);
    // The stream moves with the clock: it is advanced only once the tuner delivered what is due.
    auto drive = [&](const std::function<bool()>& done) {
        // A pump whose wait began just after an advance waits for one more: moved on when quiet.
        for (int i = 0, idle = 0; i < 200000 && !done(); ++i)
        {
            // An idle round sleeps 1 ms, so the clock moves on after about 200 ms of waiting even
            // if the streams never report that they caught up.
            if (dshow::devices::BdaTuner::StreamsCaughtUp() || idle >= 200)
            {
                // Small steps of 20 ms keep the stream close to the clock. Reaching 8000000 units
                // of 100 ns, or 0.8 s, takes about 40 of them.
                clock.Advance(20);
                idle = 0;
            }
            else
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++idle;
            }
        }
        // Asks once more, so the result is right whether the loop ended by success or by its limit
        // of rounds.
        return done();
    };
    ASSERT_EQ(rig.Control->Run(), S_OK);
    ASSERT_TRUE(drive([&] { return consumer.StreamTimeReached(1) >= 8000000; }));
    // Marks where the samples of the first tuning end; the checks after the new tuning look from
    // this index on.
    const std::size_t before = consumer.Samples().size();
    EXPECT_EQ(TransportStreamId(consumer.Bytes(1)), 769);

    // The new request is given while the graph runs, with no Stop or Run in between. The id must
    // change from 769 at 506000 kHz to 770 at 570000 kHz.
    ASSERT_EQ(tuning->put_TuneRequest(DvbtRequest(space, 570000)), S_OK);
    ASSERT_TRUE(drive([&] { return consumer.Samples().size() > before + 20; }));
    std::vector<GrabbedSample> samples = consumer.Samples();
    std::vector<BYTE> after;
    for (std::size_t i = before; i < samples.size(); ++i)
        after.insert(after.end(), samples[i].Bytes.begin(), samples[i].Bytes.end());
    // The break may be flagged on any sample past the mark, since one from the old tuning may
    // still arrive after the count was taken.
    EXPECT_TRUE(std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(before), samples.end(),
                            [](const GrabbedSample& s) { return s.Discontinuity; }));
    EXPECT_EQ(TransportStreamId(after), 770);

    // Pulled out: the stream ends at once, the node's reads fail, the graph still stops.
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(DvbtPath));
    const std::size_t atUnplug = consumer.Samples().size();
    // A full second of stream time would normally bring many samples. The real sleep after it
    // gives the delivering threads time to show any, and one is allowed for a delivery already
    // under way.
    clock.Advance(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(consumer.Samples().size(), atUnplug + 1);
    EXPECT_EQ(statistics->get_SignalQuality(&quality), E_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(rig.Control->Stop(), S_OK);
    consumer.Stop();
    // The device set is shared by the whole process, so the tuner is put back for later tests. The
    // checks since the unplug are EXPECTs, so a failed one does not skip this line.
    broadcast::DeviceSet::Instance().Plug(DvbtPath);
}

// Capture graphs on the simulated cards, built the way the capture servers build them (FindInterface
// upstream for the tuner, RenderStream into the grabber) and run on the test clock: the program
// and transport streams pass ffprobe, the raw cards give the pictures and sound their pins
// advertise, and a card pulled out while running stops at once and tears down cleanly.
#include <gtest/gtest.h>

#include "GrabberConsumer.h"
#include "GraphRig.h"
#include "ToolRunner.h"
#include "broadcast/DeviceSet.h"
#include "com/Apartment.h"
#include "dshow/analog/CaptureControls.h"
#include "dshow/analog/StreamConfig.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/devices/CardFaults.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"
#include "win/FakeClock.h"

#include <algorithm>
#include <map>
#include <sstream>

using namespace dshow_test;
using dshow::devices::CardFaults;

namespace
{
// Gives each test a COM apartment and its own test clock, and clears card faults afterwards, also
// when an ASSERT ended the test early.
class Capture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override
    {
        dshow::devices::ClearCardFaults();
        CoUninitialize();
    }

    // Adds the card's capture filter and tunes Germany channel 5 through the tuner that
    // FindInterface puts upstream of it.
    ComPtr<IBaseFilter> AddTunedCard(GraphRig& rig, const std::string& name)
    {
        ComPtr<IBaseFilter> capture = rig.Add(CLSID_VideoInputDeviceCategory, name);
        EXPECT_TRUE(capture);
        ComPtr<IAMTVTuner> tuner;
        // No category or type is given, so the search is not limited to one kind of pin. A failure
        // is only recorded here, which is why the pointer is tested before use.
        EXPECT_EQ(rig.Builder->FindInterface(nullptr, nullptr, capture, IID_PPV_ARGS(&tuner)), S_OK);
        if (tuner)
        {
            // The country comes first because it decides which frequency a channel number stands
            // for.
            EXPECT_EQ(tuner->put_CountryCode(49), S_OK);
            EXPECT_EQ(tuner->put_Channel(5, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), S_OK);
            // Starts as 0, which is AMTUNER_NOSIGNAL, so the check needs a real answer from the
            // tuner.
            LONG signal = 0;
            tuner->SignalPresent(&signal);
            EXPECT_EQ(signal, AMTUNER_SIGNALPRESENT);
        }
        return capture;
    }

    // A fixture member, so it exists before the rig of a test is built and outlives it. Advance
    // counts in milliseconds, while sample times are in units of 100 ns.
    WinKernel::FakeClock FClock;
};

// Writes the bytes to a temporary file, lets ffprobe read it and returns the codec name for each
// codec type. A later stream of the same type replaces an earlier one, which also folds the
// repeated lines together. Needs ffprobe to be installed.
std::map<std::string, std::string> ProbeCodecs(const std::vector<BYTE>& bytes, const char* suffix)
{
    testing_support::TempFile file(suffix);
    file.Write(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    const auto probe = testing_support::RunTool(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name", "-of", "csv=p=0", file.Path()});
    EXPECT_EQ(probe.ExitCode, 0) << probe.Err;
    // Lines "name,type," (each stream once for itself and once for its program).
    std::map<std::string, std::string> codecs; // codec type -> name
    std::istringstream lines(probe.Out);
    std::string line;
    while (std::getline(lines, line))
    {
        // For "mpeg2video,video," the commas are at 10 and 16, so the key is the 5 characters from
        // 11, "video", and the value is the first 10, "mpeg2video".
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        // Without a second comma the type runs to the end of the line.
        const std::size_t next = line.find(',', comma + 1);
        codecs[line.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1)] = line.substr(
            0, comma);
    }
    return codecs;
}

// Returns the type agreed on a connected pin, or a zeroed one when the pin is not found. The
// format block belongs to the caller, who must release it with FreeMediaType.
AM_MEDIA_TYPE ConnectionType(IBaseFilter* filter, const char* pinName)
{
    ComPtr<IPin> pin;
    AM_MEDIA_TYPE mt{};
    if (SUCCEEDED(filter->FindPin(pinName, &pin)))
        pin->ConnectionMediaType(&mt);
    return mt;
}
} // namespace

TEST_F(Capture, ProgramStreamThroughTheEncoderPassesFfprobe)
{
    GraphRig rig;
    ComPtr<IBaseFilter> capture = AddTunedCard(rig, Ps);
    // The encoder belongs to the card and is found by the card's name with a suffix.
    ComPtr<IBaseFilter> encoder = rig.Add(KSCATEGORY_ENCODER, Ps + " MPEG Encoder");
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ASSERT_TRUE(capture && encoder && grabber);
    // The chain is built in two steps, capture to encoder and then encoder to grabber, so the
    // grabber receives the encoder's output and not the card's.
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, capture, nullptr, encoder), S_OK);
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, encoder, nullptr, grabber), S_OK);
    // The encoder's format is the program stream, and its configuration is found by category and type.
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(rig.Builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Stream, encoder, IID_PPV_ARGS(&config)),
              S_OK);
    AM_MEDIA_TYPE* format = nullptr;
    ASSERT_EQ(config->GetFormat(&format), S_OK);
    EXPECT_TRUE(format->subtype == MEDIASUBTYPE_MPEG2_PROGRAM);
    // A pin must accept the very format it has just reported.
    EXPECT_EQ(config->SetFormat(format), S_OK);
    // GetFormat allocates both the structure and its format block; DeleteMediaType frees the two
    // together.
    DeleteMediaType(format);

    GrabberConsumer consumer(grabber);
    ASSERT_EQ(rig.Control->Run(), S_OK);
    // The clock jumps 3 s at once and the wait asks for 25000000 units, or 2.5 s, which leaves
    // half a second of slack for samples not yet complete.
    FClock.Advance(3000);
    ASSERT_TRUE(consumer.WaitFor([&] { return consumer.StreamTimeReached(1) >= 25000000; }));
    // The graph is stopped before the consumer, and the samples are read after both, so the list
    // no longer grows while it is checked.
    ASSERT_EQ(rig.Control->Stop(), S_OK);
    consumer.Stop();

    const std::vector<GrabbedSample> samples = consumer.Samples();
    EXPECT_TRUE(samples.front().Discontinuity);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const GrabbedSample& s) { return s.Sync; }));
    // Compares with less-than, so equal start times pass and a step back in time fails.
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end(),
                               [](const GrabbedSample& a, const GrabbedSample& b) { return a.Start < b.Start; }));
    const auto codecs = ProbeCodecs(consumer.Bytes(1), ".mpg");
    // The count is asked first because at() would throw for a stream type that ffprobe did not
    // list.
    EXPECT_EQ(codecs.count("video") ? codecs.at("video") : "", "mpeg2video");
    EXPECT_EQ(codecs.count("audio") ? codecs.at("audio") : "", "mp2");
}

// Here the card delivers the finished multiplex itself, so its capture pin goes straight to the
// grabber with no encoder between.
TEST_F(Capture, TransportStreamOfTheCapturePinPassesFfprobe)
{
    GraphRig rig;
    ComPtr<IBaseFilter> capture = AddTunedCard(rig, Ts);
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ASSERT_TRUE(capture && grabber);
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, capture, nullptr, grabber), S_OK);

    GrabberConsumer consumer(grabber);
    ASSERT_EQ(rig.Control->Run(), S_OK);
    FClock.Advance(3000);
    ASSERT_TRUE(consumer.WaitFor([&] { return consumer.StreamTimeReached(1) >= 25000000; }));
    ASSERT_EQ(rig.Control->Stop(), S_OK);
    consumer.Stop();

    const std::vector<BYTE> ts = consumer.Bytes(1);
    // A transport packet is 188 bytes, so a remainder would mean that a sample was cut inside a
    // packet.
    EXPECT_EQ(ts.size() % 188, 0u);
    const auto codecs = ProbeCodecs(ts, ".ts");
    EXPECT_EQ(codecs.count("video") ? codecs.at("video") : "", "mpeg2video");
    EXPECT_EQ(codecs.count("audio") ? codecs.at("audio") : "", "mp2");
}

TEST_F(Capture, RawCardsGiveThePicturesAndSoundTheirPinsAdvertise)
{
    struct Case
    {
        std::string Card;
        std::string SoundDevice; // empty: the capture filter's own sound pin
        GUID Subtype;
        int Width, Height;
        // In units of 100 ns: 400000 is 40 ms or 25 pictures a second, and 333667 is about 29.97 a
        // second.
        LONGLONG FrameInterval;
    };
    const Case cases[] = {
        {Raw, "", MEDIASUBTYPE_YUY2, 720, 576, 400000},
        {Uyvy, "Live Source Audio", MEDIASUBTYPE_UYVY, 720, 480, 333667},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Card);
        // A new graph for each card, torn down at the end of the round before the next card is
        // added.
        GraphRig rig;
        ComPtr<IBaseFilter> capture = AddTunedCard(rig, c.Card);
        ComPtr<IBaseFilter> grabber = rig.AddGrabber();
        ASSERT_TRUE(capture && grabber);
        // Video is connected before sound. The checks below rely on the grabber reporting pictures
        // as stream 1 and sound as stream 2.
        ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, capture, nullptr, grabber), S_OK);
        ComPtr<IBaseFilter> soundSource = capture;
        if (!c.SoundDevice.empty())
            soundSource = rig.Add(CLSID_AudioInputDeviceCategory, c.SoundDevice);
        ASSERT_TRUE(soundSource);
        ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, soundSource, nullptr, grabber),
                  S_OK);

        AM_MEDIA_TYPE video = ConnectionType(grabber, "Video");
        // Points into the format block of the media type, so it must not be used after
        // FreeMediaType below. The sound format is handled the same way.
        const auto* vih = dshow::FormatBlock<VIDEOINFOHEADER>(video);
        ASSERT_TRUE(vih);
        EXPECT_TRUE(video.subtype == c.Subtype);
        EXPECT_EQ(vih->bmiHeader.biWidth, c.Width);
        EXPECT_EQ(vih->bmiHeader.biHeight, c.Height);
        EXPECT_EQ(vih->AvgTimePerFrame, c.FrameInterval);
        FreeMediaType(video);
        AM_MEDIA_TYPE sound = ConnectionType(grabber, "Audio");
        const auto* wfx = dshow::FormatBlock<WAVEFORMATEX>(sound);
        ASSERT_TRUE(wfx);
        EXPECT_EQ(wfx->nSamplesPerSec, 48000u);
        EXPECT_EQ(wfx->nChannels, 2);
        EXPECT_EQ(wfx->wBitsPerSample, 16);
        FreeMediaType(sound);

        GrabberConsumer consumer(grabber);
        ASSERT_EQ(rig.Control->Run(), S_OK);
        // One second gives 25 pictures on the first card and about 30 on the second, so both pass
        // the 20 awaited on each stream.
        FClock.Advance(1000);
        ASSERT_TRUE(consumer.WaitFor([&] { return consumer.Count(1) >= 20 && consumer.Count(2) >= 20; }));
        ASSERT_EQ(rig.Control->Stop(), S_OK);
        consumer.Stop();

        std::size_t soundBytes = 0;
        for (const GrabbedSample& s : consumer.Samples())
            if (s.Stream == 1)
            {
                // Both formats take 2 bytes per pixel: 720 x 576 gives 829440 bytes and 720 x 480
                // gives 691200.
                ASSERT_EQ(s.Bytes.size(), static_cast<std::size_t>(c.Width * c.Height * 2));
                EXPECT_TRUE(s.Sync);
                // A test card, not an empty picture.
                EXPECT_NE(std::count(s.Bytes.begin(), s.Bytes.end(), s.Bytes[0]), static_cast<long>(s.Bytes.size()));
            }
            else
            {
                soundBytes += s.Bytes.size();
                // A stereo frame of 16-bit sound is 4 bytes, so a block must not split one.
                EXPECT_EQ(s.Bytes.size() % 4, 0u);
            }
        // One picture period of 48 kHz stereo sound per picture, and a tone, not silence.
        const double seconds = static_cast<double>(consumer.Count(2)) * c.FrameInterval / 1e7;
        // With 25 sound blocks of 40 ms the time is 1 s and 192000 bytes are expected. The
        // tolerance is 9600 bytes, or 0.05 s of sound.
        EXPECT_NEAR(static_cast<double>(soundBytes), seconds * 48000 * 4, 48000 * 4 * 0.05);
        const std::vector<BYTE> pcm = consumer.Bytes(2);
        EXPECT_TRUE(std::any_of(pcm.begin(), pcm.end(), [](BYTE b) { return b != 0; }));
    }
}

TEST_F(Capture, UnpluggedWhileRunningTheSamplesStopAndTeardownIsClean)
{
    broadcast::DeviceSet& set = broadcast::DeviceSet::Instance();
    {
        // The inner scope destroys the graph and its filters while the card is still missing, so
        // the teardown is tested in that state too. The card returns after the block.
        GraphRig rig;
        ComPtr<IBaseFilter> capture = AddTunedCard(rig, Ts);
        ComPtr<IBaseFilter> grabber = rig.AddGrabber();
        ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, capture, nullptr, grabber), S_OK);
        ComPtr<IAMTVTuner> tuner;
        // The tuner is fetched before the unplug, because the test needs an interface that was
        // obtained while the card was present.
        ASSERT_EQ(rig.Builder->FindInterface(&LOOK_UPSTREAM_ONLY, nullptr, capture, IID_PPV_ARGS(&tuner)), S_OK);

        GrabberConsumer consumer(grabber);
        ASSERT_EQ(rig.Control->Run(), S_OK);
        FClock.Advance(400);
        ASSERT_TRUE(consumer.WaitFor([&] { return consumer.Count(1) >= 5; }));

        ASSERT_TRUE(set.Unplug(TsCardPath));
        const std::size_t atUnplug = consumer.Count(1);
        FClock.Advance(2000);
        // The clock has moved, but the delivering threads run in real time; the pause gives a late
        // sample the chance to appear before the count is compared.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_LE(consumer.Count(1), atUnplug + 1); // at most the step under way
        EXPECT_EQ(tuner->put_Channel(5, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), E_DEVICE_NOT_CONNECTED);
        // Stopping and removing the filter must work without the device, while a new Run has to
        // fail with the device error.
        EXPECT_EQ(rig.Control->Stop(), S_OK);
        EXPECT_EQ(rig.Control->Run(), E_DEVICE_NOT_CONNECTED);
        EXPECT_EQ(rig.Graph->RemoveFilter(capture), S_OK);
        consumer.Stop();
    }
    // Restores the shared device set for later tests. From the unplug to here the checks are
    // EXPECTs, so a failed one still leads to this line.
    ASSERT_TRUE(set.Plug(TsCardPath));
}

TEST_F(Capture, FaultsOfTheCardReachTheGraph)
{
    GraphRig rig;
    ComPtr<IBaseFilter> capture = AddTunedCard(rig, Raw);
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, capture, nullptr, grabber), S_OK);
    // Faults are filed under the device path, so the path is looked up from the friendly name of
    // the card in the graph.
    const std::string path = DeviceProperty(CLSID_VideoInputDeviceCategory, Raw, "DevicePath");

    // A card that refuses to run leaves the graph stopped.
    dshow::devices::SetCardFaults(path, CardFaults{.FailRun = true});
    EXPECT_EQ(rig.Control->Run(), E_FAIL);
    // Starts at -1 because State_Stopped is 0; a state that was never written would otherwise look
    // like the expected one.
    OAFilterState state = -1;
    rig.Control->GetState(0, &state);
    EXPECT_EQ(state, State_Stopped);

    // Every second step dropped and counted.
    dshow::devices::SetCardFaults(path, CardFaults{.DropEvery = 2});
    GrabberConsumer consumer(grabber);
    ASSERT_EQ(rig.Control->Run(), S_OK);
    // At 40 ms per picture, 800 ms makes 20 steps, of which 10 are dropped and 10 delivered.
    FClock.Advance(800);
    ASSERT_TRUE(consumer.WaitFor([&] { return consumer.Count(1) >= 10; }));
    ComPtr<IAMDroppedFrames> frames;
    ASSERT_EQ(capture.As(frames), S_OK);
    LONG dropped = 0, delivered = 0;
    frames->GetNumDropped(&dropped);
    frames->GetNumNotDropped(&delivered);
    // The wait ends with the tenth delivery, when the last drop may still be due, so 9 is enough.
    // As drops and deliveries alternate, the two counters differ by 1 at most.
    EXPECT_GE(dropped, 9);
    EXPECT_NEAR(dropped, delivered, 1);

    // A stalled card keeps running and delivers nothing.
    dshow::devices::SetCardFaults(path, CardFaults{.Stall = true});
    // Lets a step begun before the stall finish, so it falls into the count taken next.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t before = consumer.Count(1);
    // These 800 ms would be 20 more steps for a working card; one late sample is tolerated. The
    // stalled graph must still stop normally.
    FClock.Advance(800);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(consumer.Count(1), before + 1);
    ASSERT_EQ(rig.Control->Stop(), S_OK);
    consumer.Stop();
}

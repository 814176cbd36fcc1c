// The filter graph and the capture graph builder as the capture servers use them: filter names,
// pins found by category and major type (and not found), the stream configuration of a pin and a
// new format on a connected pin, removal, and a retune while running.
#include <gtest/gtest.h>

#include "GrabberConsumer.h"
#include "GraphRig.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "dshow/analog/StreamConfig.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/PinQueries.h"
#include "media/grabber/QELSkelly.h"
#include "win/FakeClock.h"

#include <algorithm>

using namespace dshow_test;

namespace
{
class Graph : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

std::string FilterName(IBaseFilter* filter)
{
    FILTER_INFO info{};
    filter->QueryFilterInfo(&info);
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}

LONG ConnectedWidth(IBaseFilter* filter, const char* pin)
{
    ComPtr<IPin> p;
    filter->FindPin(pin, &p);
    AM_MEDIA_TYPE mt{};
    p->ConnectionMediaType(&mt);
    const auto* vih = dshow::FormatBlock<VIDEOINFOHEADER>(mt);
    const LONG width = vih ? vih->bmiHeader.biWidth : 0;
    FreeMediaType(mt);
    return width;
}
} // namespace

TEST_F(Graph, NamesAreUniqueAndATakenNameGetsANumber)
{
    GraphRig rig;
    ComPtr<IBaseFilter> first = rig.AddGrabber();
    ComPtr<IBaseFilter> second;
    ASSERT_EQ(CoCreateInstance(CLSID_Skelly, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&second)), S_OK);
    EXPECT_EQ(rig.Graph->AddFilter(second, "Skelly"), VFW_S_DUPLICATE_NAME);
    EXPECT_EQ(FilterName(second), "Skelly 0001");
    EXPECT_EQ(rig.Graph->AddFilter(second, "again"), E_INVALIDARG);
    ComPtr<IBaseFilter> found;
    EXPECT_EQ(rig.Graph->FindFilterByName("Skelly 0001", &found), S_OK);
    EXPECT_EQ(found.Get(), second.Get());
    EXPECT_EQ(rig.Graph->RemoveFilter(second), S_OK);
    EXPECT_EQ(FilterName(second), "");
    EXPECT_EQ(rig.Graph->RemoveFilter(second), VFW_E_NOT_FOUND);
}

TEST_F(Graph, PinsAreFoundByCategoryAndMajorTypeAndConnectedDirectly)
{
    GraphRig rig;
    ComPtr<IBaseFilter> raw = rig.Add(CLSID_VideoInputDeviceCategory, Raw);
    ComPtr<IBaseFilter> uyvy = rig.Add(CLSID_VideoInputDeviceCategory, Uyvy);
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ASSERT_TRUE(raw && uyvy && grabber);

    // A card without sound of its own has no sound pin to render.
    EXPECT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, uyvy, nullptr, grabber), E_FAIL);
    // Sound goes to the grabber's sound input, the picture to its video input, once each.
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, raw, nullptr, grabber), S_OK);
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, raw, nullptr, grabber), S_OK);
    EXPECT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, uyvy, nullptr, grabber), VFW_E_CANNOT_CONNECT);
    // Render only connects to what is in the graph.
    ComPtr<IPin> capture;
    ASSERT_EQ(uyvy->FindPin("Capture", &capture), S_OK);
    EXPECT_EQ(rig.Graph->Render(capture), VFW_E_CANNOT_RENDER);

    // The sound pin's configuration: mono and stereo at 48 kHz, stereo in force.
    ComPtr<IAMStreamConfig> sound;
    ASSERT_EQ(rig.Builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, raw, IID_PPV_ARGS(&sound)), S_OK);
    int count = 0, size = 0;
    ASSERT_EQ(sound->GetNumberOfCapabilities(&count, &size), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, static_cast<int>(sizeof(AUDIO_STREAM_CONFIG_CAPS)));
    std::vector<BYTE> caps(static_cast<std::size_t>(size));
    AM_MEDIA_TYPE* mt = nullptr;
    ASSERT_EQ(sound->GetStreamCaps(0, &mt, caps.data()), S_OK);
    EXPECT_EQ(dshow::FormatBlock<WAVEFORMATEX>(*mt)->nChannels, 1);
    DeleteMediaType(mt);
    EXPECT_EQ(sound->GetStreamCaps(2, &mt, caps.data()), S_FALSE);
    ASSERT_EQ(sound->GetFormat(&mt), S_OK);
    EXPECT_EQ(dshow::FormatBlock<WAVEFORMATEX>(*mt)->nChannels, 2);
    DeleteMediaType(mt);

    // A new format on a connected picture pin connects it again with that format.
    ComPtr<IAMStreamConfig> picture;
    ASSERT_EQ(rig.Builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, raw, IID_PPV_ARGS(&picture)), S_OK);
    ASSERT_EQ(picture->GetNumberOfCapabilities(&count, &size), S_OK);
    EXPECT_EQ(count, 2);
    caps.resize(static_cast<std::size_t>(size));
    ASSERT_EQ(picture->GetStreamCaps(1, &mt, caps.data()), S_OK);
    EXPECT_EQ(ConnectedWidth(grabber, "Video"), 720);
    EXPECT_EQ(picture->SetFormat(mt), S_OK);
    EXPECT_EQ(ConnectedWidth(grabber, "Video"), 360);
    DeleteMediaType(mt);

    // Removing a filter takes its connections with it.
    EXPECT_EQ(rig.Graph->RemoveFilter(grabber), S_OK);
    ComPtr<IPin> soundPin;
    ASSERT_EQ(raw->FindPin("Audio", &soundPin), S_OK);
    EXPECT_FALSE(dshow::ConnectedPeer(soundPin));
}

TEST_F(Graph, ARetuneWhileRunningMarksTheNextSampleAsADiscontinuity)
{
    WinKernel::FakeClock clock;
    GraphRig rig;
    ComPtr<IBaseFilter> capture = rig.Add(CLSID_VideoInputDeviceCategory, Raw);
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ComPtr<IAMTVTuner> tuner;
    ASSERT_EQ(rig.Builder->FindInterface(nullptr, nullptr, capture, IID_PPV_ARGS(&tuner)), S_OK);
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, capture, nullptr, grabber), S_OK);
    GrabberConsumer consumer(grabber);
    ASSERT_EQ(rig.Control->Run(), S_OK);
    clock.Advance(200);
    ASSERT_TRUE(consumer.WaitFor([&] { return consumer.Count(1) >= 5; }));
    ASSERT_EQ(tuner->put_Channel(26, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), S_OK);
    const std::size_t before = consumer.Count(1);
    clock.Advance(200);
    ASSERT_TRUE(consumer.WaitFor([&] { return consumer.Count(1) >= before + 3; }));
    ASSERT_EQ(rig.Control->Stop(), S_OK);
    consumer.Stop();

    const auto samples = consumer.Samples();
    EXPECT_TRUE(samples.front().Discontinuity);
    const std::size_t discontinuities = std::count_if(samples.begin(), samples.end(),
                                                      [](const GrabbedSample& s) { return s.Discontinuity; });
    EXPECT_EQ(discontinuities, 2u);
}

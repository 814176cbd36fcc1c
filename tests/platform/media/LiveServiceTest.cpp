// A digital service as the tuner control uses these objects: the demultiplexer feeds a preview
// buffer whose time-shift object the player shows, and a capture buffer that the file saver
// records; the player is paused and resumed on the way.
#include <gtest/gtest.h>

#include "MediaTools.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/buffer/CQELFileSaver2.h"
#include "media/player/CKessarCore.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/TSDemuxer.h"
#include "media/videofile/CTamrin3.h"
#include "support/ScopedTestRoot.h"
#include "support/WithheldDeadline.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace broadcast;

namespace
{
template <class T>
ComObject<T>* Make(std::vector<ComPtr<IUnknown>>& keep)
{
    ComObject<T>* object = nullptr;
    ComObject<T>::CreateInstance(&object);
    keep.emplace_back(object->GetUnknown());
    return object;
}

// Up to 5 s and the time the machine withheld meanwhile.
bool WaitFor(const std::function<bool()>& done)
{
    for (testing_support::WithheldDeadline limit(std::chrono::seconds(5)); !limit.Passed();)
    {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
} // namespace

TEST(LiveService, WatchedThroughTimeShiftPausedResumedAndRecorded)
{
    testing_support::ScopedTestRoot root;
    const auto description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const Air>(description.Air());
    const MultiplexInfo* multiplex = nullptr;
    for (const MultiplexInfo& m : air->Info().Multiplexes)
        if (m.Std == Standard::DVBT && m.FrequencyKHz == 506000)
            multiplex = &m;
    ASSERT_TRUE(multiplex);
    const ServiceInfo* service = nullptr;
    for (const ServiceInfo& s : multiplex->Services)
        if (!service && s.VideoPid && !s.Scrambled && !s.AudioPids.empty())
            service = &s;
    ASSERT_TRUE(service);
    MultiplexSource source(air, *multiplex, std::chrono::system_clock::now());

    std::vector<ComPtr<IUnknown>> keep;
    auto* demuxer = Make<CTSDemuxer>(keep);
    auto* preview = Make<CPelliq>(keep);
    auto* capture = Make<CPelliq>(keep);
    auto* player = Make<CKessarCore>(keep);
    auto* file = Make<CTamrin3>(keep);
    auto* saver = Make<CQELFileSaver2>(keep);
    VARIANT_BOOL ok = VARIANT_FALSE;
    for (CPelliq* buffer : {preview, capture})
    {
        ComPtr<IUnknown> output;
        ASSERT_EQ(demuxer->CreateOutput(&output), S_OK);
        ComPtr<ITSDemuxerOutput> routed;
        output->QueryInterface(IID_PPV_ARGS(&routed));
        for (int pid : {service->VideoPid, service->AudioPids[0], service->PcrPid})
            routed->AddPid(pid);
        buffer->put_streamType(QEL_STREAM_TRANSPORT);
        buffer->Start(&ok);
        ASSERT_EQ(buffer->AttachDemuxOutput(output, VARIANT_FALSE), S_OK);
    }
    VARIANT value;
    VariantInit(&value);
    BSTR key = com::StringToBstr("GetUVideoTimeShift");
    ASSERT_EQ(preview->GetAdditionalParam(key, &value), S_OK);
    SysFreeString(key);
    ComPtr<IUVideoTimeShift> timeShift;
    ComPtr<IQELVideoSource> timeShiftSource;
    value.punkVal->QueryInterface(IID_PPV_ARGS(&timeShift));
    value.punkVal->QueryInterface(IID_PPV_ARGS(&timeShiftSource));
    VariantClear(&value);
    BSTR folder = com::StringToBstr(root.Path() + "/TimeShift");
    timeShift->set_DumpDirectory(folder);
    SysFreeString(folder);
    timeShift->set_StreamType(QEL_STREAM_TRANSPORT);
    ASSERT_EQ(timeShift->Start(&ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    timeShift->SetPlayForPlayer();
    player->SetAudioFormat(44100, 2, 16, 3);
    player->set_VideoSource(timeShiftSource.Get());
    ASSERT_EQ(player->Play(0), S_OK);

    const std::string path = root.Path() + "/Movie_00001.mpg";
    file->put_TamrinType(QEL_TAMRIN_MPEG);
    BSTR name = com::StringToBstr(path);
    ASSERT_EQ(file->CreateFile(name), S_OK);
    SysFreeString(name);
    saver->set_TamrinTemplate(file->GetUnknown());
    saver->set_VideoSource(static_cast<IQELVideoSource*>(capture));
    saver->StartWriting(&ok);
    ASSERT_EQ(ok, VARIANT_TRUE);

    // The multiplex arrives at its own pace: 40 ms of it every 40 ms.
    auto deliver = [&](double seconds) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<uint8_t> step;
        for (int i = 0; i < static_cast<int>(seconds * 25); ++i)
        {
            step.clear();
            source.GenerateStep(step); // one picture's time of the multiplex
            demuxer->SendBytes(step.data(), step.size());
            std::this_thread::sleep_until(start + std::chrono::milliseconds(40 * (i + 1)));
        }
    };
    deliver(1.2);
    ASSERT_TRUE(WaitFor([&] {
        LONG has = 0;
        player->HasVideoFrame(&has);
        return has != 0;
    }));
    double shownBeforePause = 0.0;
    player->get_PlayTime(&shownBeforePause);
    player->Pause(0);
    deliver(0.6);
    double shownWhilePaused = 0.0;
    player->get_PlayTime(&shownWhilePaused);
    EXPECT_LT(shownWhilePaused - shownBeforePause, 200.0); // at most what was being decoded
    // Playing on from where it paused: 400 ms of the programme within the second of the delivery,
    // which the time shift hands out at the pace of the wall clock. A machine that keeps the
    // process from its cores meanwhile moves that second on by the time it kept it.
    testing_support::WithheldDeadline resumed(std::chrono::seconds(1));
    EXPECT_EQ(player->Play(0), S_OK);
    deliver(1.0);
    double shownAfterResume = 0.0;
    for (;; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
    {
        player->get_PlayTime(&shownAfterResume);
        if (shownAfterResume > shownWhilePaused + 400.0 || resumed.Passed())
            break;
    }
    EXPECT_GT(shownAfterResume, shownWhilePaused + 400.0);

    WaitFor([&] { return capture->QueuedBytesForTest() == 0; });
    saver->StopWriting();
    file->CloseFile();
    player->Stop();
    timeShift->Stop();
    preview->Stop();
    capture->Stop();
    LONG error = -1;
    saver->get_LastError(&error);
    EXPECT_EQ(error, 0);
    const auto decode = media_test::RunTool({"ffmpeg", "-v", "error", "-nostdin", "-i", path, "-f", "null", "-"});
    EXPECT_EQ(decode.ExitCode, 0) << decode.Err;
    EXPECT_EQ(decode.Err, "");
    EXPECT_NEAR(media_test::ProbeDuration(path), 2.8, 0.5);
}

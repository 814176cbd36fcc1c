// The player's sound: PCM blocks and the MPEG audio of a program stream are decoded, scaled by
// volume and mute and queued on an audio device (SDL's dummy driver here, which takes the samples
// at the real rate).
#include <gtest/gtest.h>

#include "broadcast/AnalogSource.h"
#include "broadcast/BroadcastDescription.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/buffer/CPelliq.h"
#include "media/core/MediaObjects.h"
#include "media/player/AudioGain.h"
#include "media/player/AudioOutput.h"
#include "media/player/CKessarCore.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace broadcast;

namespace
{
constexpr int ToneAmplitude = 10000;

// 100 ms of a 1 kHz tone, 48 kHz stereo.
std::vector<std::int16_t> ToneBlock()
{
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 4800; ++i)
    {
        const auto value = static_cast<std::int16_t>(ToneAmplitude * std::sin(2 * M_PI * 1000.0 * i / 48000.0));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

class PlayerSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ComObject<CPelliq>::CreateInstance(&FBuffer);
        FKeep[0] = FBuffer->GetUnknown();
        ComObject<CKessarCore>::CreateInstance(&FPlayer);
        FKeep[1] = FPlayer->GetUnknown();
    }

    void TearDown() override
    {
        FPlayer->Stop();
        FBuffer->Stop();
    }

    void Start(LONG streamType)
    {
        FBuffer->put_streamType(streamType);
        VARIANT_BOOL ok = VARIANT_FALSE;
        FBuffer->Start(&ok);
        ASSERT_EQ(FPlayer->SetAudioFormat(44100, 2, 16, 3), S_OK);
        ASSERT_EQ(FPlayer->set_VideoSource(static_cast<IQELVideoSource*>(FBuffer)), S_OK);
        ASSERT_EQ(FPlayer->Play(0), S_OK);
    }

    // Waits (real time) until the output has played some sound; the state of that moment.
    CKessarCore::SoundState WaitForSound()
    {
        CKessarCore::SoundState state;
        int peak = 0;
        for (int i = 0; i < 300; ++i)
        {
            state = FPlayer->TakeSoundState();
            peak = std::max(peak, state.Peak);
            if (state.ConsumedBytes > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        state.Peak = std::max(peak, FPlayer->TakeSoundState().Peak);
        return state;
    }

    ComObject<CPelliq>* FBuffer = nullptr;
    ComObject<CKessarCore>* FPlayer = nullptr;
    ComPtr<IUnknown> FKeep[2];
};
} // namespace

TEST_F(PlayerSound, PcmIsPlayedWithVolumeAndMute)
{
    struct Case
    {
        LONG Volume;
        LONG Mute;
        int Peak;
    };
    const std::vector<std::int16_t> tone = ToneBlock();
    for (const Case& c : {Case{65535, 0, ToneAmplitude}, Case{32767, 0, ToneAmplitude / 2}, Case{65535, 1, 0}})
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.Volume << " mute " << c.Mute);
        SetUp();
        Start(QEL_STREAM_ELEMENTARY);
        FPlayer->put_AudioVolume(c.Volume);
        FPlayer->put_AudioMute(c.Mute);
        for (int block = 0; block < 3; ++block)
            FBuffer->SendData(media::NewAudioData(reinterpret_cast<const BYTE*>(tone.data()),
                                                  tone.size() * sizeof(std::int16_t), 48000, 2, 16, block * 100.0));
        const CKessarCore::SoundState state = WaitForSound();
        EXPECT_TRUE(state.Device); // the dummy driver opens as a device
        EXPECT_GT(state.ConsumedBytes, 0u);
        EXPECT_NEAR(state.Peak, c.Peak, ToneAmplitude / 20);
        TearDown();
    }
}

// The MPEG-1 Layer II sound of an analog device's program stream is decoded and played.
TEST_F(PlayerSound, ProgramStreamSoundIsDecoded)
{
    Start(QEL_STREAM_PROGRAM);
    const BroadcastDescription description = BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath());
    const auto air = std::make_shared<const Air>(description.Air());
    const DeviceInfo* device = nullptr;
    const auto devices = description.Devices();
    for (const DeviceInfo& d : devices)
        if (d.Kind == DeviceKind::AnalogTuner && d.AnalogType == AnalogDeviceType::MPEG2_PS)
            device = &d;
    ASSERT_TRUE(device);
    AnalogSource source(air, *device, std::chrono::system_clock::now());
    for (const AnalogChannelInfo& ch : air->Info().AnalogChannels)
        if (ch.CountryCode == device->CountryCode)
        {
            source.SetFrequency(ch.CountryCode, ch.VideoFrequencyHz);
            break;
        }
    AnalogOutput out;
    while (source.StreamTimeMicroseconds() < 1000000)
    {
        source.GenerateStep(out);
        if (!out.Stream.empty())
            FBuffer->SendData(media::NewMediaData(out.Stream.data(), out.Stream.size(), out.Timestamp100ns / 10000.0));
    }
    const CKessarCore::SoundState state = WaitForSound();
    EXPECT_GT(state.ConsumedBytes, 0u);
    EXPECT_GT(state.Peak, 0);
}

TEST(AudioGain, ScalesAndMutes)
{
    std::vector<std::int16_t> samples{-32768, -1000, 0, 1000, 32767};
    media::ApplyGain(samples, 100, false);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-32768, -1000, 0, 1000, 32767}));
    media::ApplyGain(samples, 25, false);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-8192, -250, 0, 250, 8191}));
    media::ApplyGain(samples, 100, true);
    EXPECT_EQ(samples, (std::vector<std::int16_t>(5, 0)));
}

// Without a device the sound is taken at the rate a device would take it, and not while paused.
TEST(AudioOutput, SilentSinkConsumesInRealTime)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    media::AudioOutput output(44100, 2);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_FALSE(output.HasDevice());
    const std::vector<std::int16_t> second(44100 * 2, 100);
    const auto start = std::chrono::steady_clock::now();
    output.Queue(second.data(), second.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    output.SetPaused(true);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t consumed = output.ConsumedBytes();
    EXPECT_GE(consumed, static_cast<std::uint64_t>(0.1 * 44100 * 4));
    EXPECT_LE(consumed, static_cast<std::uint64_t>(elapsed * 44100 * 4) + 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(output.ConsumedBytes(), consumed);
    EXPECT_NEAR(output.QueuedMs(), 1000.0 - consumed / (44100.0 * 4) * 1000.0, 1.0);
    output.Clear();
    EXPECT_EQ(output.QueuedMs(), 0.0);
}

// Outputs made and dropped on two threads at once, as the live picture's player does on the tuner
// control's thread while the file player does on the user-interface thread, on the machine's own
// audio driver (where it has no sound card, every start probes the sound servers and the sound
// library and fails to open a device): 200 each, in a watched process of their own.
QEL_CHILD_MAIN(OutputsOnTwoThreads)
{
    auto makeAndDrop = [] {
        const std::vector<std::int16_t> block(1024 * 2, 100);
        for (int i = 0; i < 200; ++i)
        {
            media::AudioOutput output(44100, 2);
            output.Queue(block.data(), block.size());
        }
    };
    std::thread other(makeAndDrop);
    makeAndDrop();
    other.join();
    return 0;
}

TEST(AudioOutput, OutputsComeAndGoOnTwoThreadsAtOnce)
{
    const testing_support::ScopedEnv Driver("SDL_AUDIODRIVER", nullptr);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "no audio driver of SDL starts on this machine: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(testing_support::WaitChildFor(testing_support::SpawnChild("OutputsOnTwoThreads"), 120), 0);
}

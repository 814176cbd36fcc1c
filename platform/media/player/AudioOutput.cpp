/*
 * Queues 16-bit samples to an SDL device, or, when none could be opened, pretends to play them by
 * letting a byte count run down with the clock. Callers can therefore pace themselves by QueuedMs
 * and ConsumedBytes in either case. FLock guards the counters, and PendingBytes and AdvanceSilent
 * expect the caller to hold it.
 */
#include "media/player/AudioOutput.h"

#include "display/SdlAudio.h"

#include <SDL2/SDL.h>

namespace media
{
AudioOutput::AudioOutput(int sampleRate, int channels)
    : FBytesPerSecond(sampleRate * channels * static_cast<int>(sizeof(std::int16_t)))
{
    if (!display::StartSdlAudio())
        return;
    FSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    FDevice = display::OpenSdlAudioDevice(want, &have);
    // SDL opens devices paused, so playback has to be started.
    if (FDevice != 0)
        SDL_PauseAudioDevice(FDevice, 0);
}

AudioOutput::~AudioOutput()
{
    display::CloseSdlAudioDevice(FDevice);
    if (FSubsystem)
        display::StopSdlAudio();
}

void AudioOutput::Queue(const std::int16_t* samples, std::size_t count)
{
    const std::size_t bytes = count * sizeof(std::int16_t);
    if (bytes == 0)
        return;
    std::lock_guard lock(FLock);
    if (FDevice != 0)
    {
        if (SDL_QueueAudio(FDevice, samples, static_cast<Uint32>(bytes)) != 0)
            return;
    }
    else
    {
        // Settles the time gone by before adding, so the new bytes are not charged for it.
        AdvanceSilent();
        FSilentPending += bytes;
    }
    FQueuedTotal += bytes;
}

void AudioOutput::SetPaused(bool paused)
{
    std::lock_guard lock(FLock);
    if (FDevice != 0)
        SDL_PauseAudioDevice(FDevice, paused ? 1 : 0);
    else
        AdvanceSilent();
    // Set after AdvanceSilent, so the time up to now still counts under the old state.
    FPaused = paused;
}

void AudioOutput::Clear()
{
    std::lock_guard lock(FLock);
    // Read before clearing and then taken off the total, so ConsumedBytes does not jump by sound
    // that was thrown away.
    const std::uint64_t pending = PendingBytes();
    if (FDevice != 0)
        SDL_ClearQueuedAudio(FDevice);
    FSilentPending = 0;
    FQueuedTotal -= pending;
}

double AudioOutput::QueuedMs()
{
    std::lock_guard lock(FLock);
    return static_cast<double>(PendingBytes()) * 1000.0 / FBytesPerSecond;
}

std::uint64_t AudioOutput::ConsumedBytes()
{
    std::lock_guard lock(FLock);
    return FQueuedTotal - PendingBytes();
}

std::uint64_t AudioOutput::PendingBytes()
{
    if (FDevice != 0)
        return SDL_GetQueuedAudioSize(FDevice);
    AdvanceSilent();
    return FSilentPending;
}

void AudioOutput::AdvanceSilent()
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - FLast).count();
    FLast = now;
    // Time with nothing queued (or paused) is not made up later.
    if (FPaused || FSilentPending == 0)
    {
        FSilentCarry = 0.0;
        return;
    }
    const double bytes = seconds * FBytesPerSecond + FSilentCarry;
    const auto whole = static_cast<std::uint64_t>(bytes);
    if (whole >= FSilentPending)
    {
        FSilentPending = 0;
        FSilentCarry = 0.0;
        return;
    }
    FSilentPending -= whole;
    // Carries the fraction of a byte on: 1.6 bytes elapsed take 1 and leave 0.6, so frequent calls
    // do not slow the silent clock.
    FSilentCarry = bytes - static_cast<double>(whole);
}
} // namespace media

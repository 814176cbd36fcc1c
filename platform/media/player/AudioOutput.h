#pragma once
// Where the player's sound goes: an SDL2 audio device fed by queueing 16-bit interleaved samples,
// or, where no device can be opened, a silent sink that takes the samples at the same rate a
// device would, so that the time of what is "heard" still advances.

#include <chrono>
#include <cstdint>
#include <mutex>

namespace media
{
class AudioOutput
{
public:
    AudioOutput(int sampleRate, int channels);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // True when an SDL device plays the sound, false for the silent sink.
    bool HasDevice() const { return FDevice != 0; }
    // Queues count samples (all channels together).
    void Queue(const std::int16_t* samples, std::size_t count);
    // A paused output keeps what is queued and takes nothing.
    void SetPaused(bool paused);
    // Drops what is queued and not yet played.
    void Clear();
    // Milliseconds of sound queued and not yet played.
    double QueuedMs();
    // Bytes played (taken from the queue) since the output opened.
    std::uint64_t ConsumedBytes();

private:
    // Silent sink: moves what the elapsed time covers from pending to consumed.
    void AdvanceSilent();
    std::uint64_t PendingBytes();

    std::uint32_t FDevice = 0;
    bool FSubsystem = false;
    int FBytesPerSecond = 0;
    std::mutex FLock;               // guarded by FLock: FQueuedTotal, FSilentPending, FSilentCarry, FPaused, FLast
    std::uint64_t FQueuedTotal = 0; // bytes ever queued, less those cleared
    std::uint64_t FSilentPending = 0;
    double FSilentCarry = 0.0; // fraction of a byte of elapsed time not yet consumed
    bool FPaused = false;
    std::chrono::steady_clock::time_point FLast = std::chrono::steady_clock::now();
};
} // namespace media

#pragma once
// Plays a media file on a thread of its own: reads it with libavformat, decodes its first video
// and audio streams, shows each picture at its time (measured from the file's start, paced by
// the clock) and queues the sound on an audio output. Seeking decodes up to the picture at the
// position asked, so the position reads back where it was put. After opening, the file rests
// paused on its first picture; at its end playing stops.

#include "media/player/PictureDecoder.h"
#include "mpeg/FfmpegHandles.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace media
{
class AudioOutput;

enum class PlayState
{
    Stopped = 0, // at the end of the file, or not open
    Playing = 1,
    Paused = 2,
};

class FilePlayback
{
public:
    // Called on the playback thread.
    struct Callbacks
    {
        std::function<void()> NewPicture;
        std::function<void()> Ended;
    };

    FilePlayback(int sampleRate, int channels, Callbacks callbacks);
    ~FilePlayback();
    FilePlayback(const FilePlayback&) = delete;
    FilePlayback& operator=(const FilePlayback&) = delete;

    // Opens the file and waits for its first picture; false when it cannot be read or has no
    // video.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return FThread.joinable(); }

    void Play();
    void Pause();
    // Moves to the picture at ms (from the file's start) and waits until it is shown.
    bool Seek(double ms);

    PlayState State();
    double PositionMs();
    double DurationMs() const { return FDurationMs; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    double FrameRate() const { return FFrameRate; }
    int AspectX() const { return FAspectX; }
    int AspectY() const { return FAspectY; }

    void SetVolume(int volume, bool mute);
    // A copy of the picture shown; false before the first.
    bool Picture(BgraPicture& picture);

private:
    void Run();
    // Reads and decodes until a picture comes (true) or the file ends (false). With a target,
    // pictures before it are decoded but not shown.
    bool NextPicture(double targetMs);
    // Seeks and decodes up to the picture at ms; true when one came.
    bool DoSeek(double ms);

    Callbacks FCallbacks;
    int FSampleRate, FChannels;
    mpeg::InputFormatPtr FFormat;
    int FVideo = -1, FAudio = -1;
    double FStartMs = 0.0;
    double FDurationMs = 0.0;
    int FWidth = 0, FHeight = 0, FAspectX = 4, FAspectY = 3;
    double FFrameRate = 0.0;

    // guarded by FLock: FState down to FPositionMs. FThread is the owner's, started and joined unlocked
    std::mutex FLock;
    std::condition_variable FChanged;
    PlayState FState = PlayState::Stopped;
    bool FClosing = false;
    bool FSeekPending = false;
    double FSeekTarget = 0.0;
    int FSeeksDone = 0;
    bool FFirstShown = false;
    int FVolume = 100;
    bool FMute = false;
    double FPositionMs = 0.0;
    std::thread FThread;

    // Playback thread only.
    std::unique_ptr<PictureDecoder> FDecoder;
    std::unique_ptr<class AudioDecoder> FSound;
    std::unique_ptr<AudioOutput> FOutput;
    BgraPicture FDecoded;

    std::mutex FPictureLock; // guarded by FPictureLock: FShown, FHasPicture. Taken inside FLock, never around it
    BgraPicture FShown;
    bool FHasPicture = false;
};
} // namespace media

/*
 * Runs a file through libavformat, the decoders and the audio output on one thread, while the
 * owner's calls only set state under FLock and signal FChanged. Open prepares everything, starts
 * Run and waits for the first picture; Run then waits for playing, a seek or closing, and paces
 * pictures against the steady clock. NextPicture decodes into FDecoded, which stays private to the
 * thread until Run copies it to FShown under FPictureLock. Callbacks are called with neither lock
 * held, so they may read the state and the picture.
 */
#include "media/player/FilePlayback.h"

#include "media/player/AudioDecoder.h"
#include "media/player/AudioGain.h"
#include "media/player/AudioOutput.h"
#include "media/videofile/MediaFileDuration.h"
#include "mpeg/FfmpegHandles.h"

#include <chrono>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/rational.h>
}

namespace media
{
FilePlayback::FilePlayback(int sampleRate, int channels, Callbacks callbacks)
    : FCallbacks(std::move(callbacks)), FSampleRate(sampleRate), FChannels(channels)
{}

FilePlayback::~FilePlayback()
{
    Close();
}

bool FilePlayback::Open(const std::string& path)
{
    Close();
    double duration = 0.0;
    if (!ReadMediaDuration(
            path, [](int) { return false; }, duration))
        return false;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        return false;
    FFormat.reset(opened);
    FDecoder = std::make_unique<PictureDecoder>();
    FSound = std::make_unique<AudioDecoder>(FSampleRate, FChannels);
    // The codec parameters are complete only after the stream info has been read. Video is
    // required; Close undoes a half-finished opening.
    if (avformat_find_stream_info(FFormat.get(), nullptr) < 0 ||
        (FVideo = av_find_best_stream(FFormat.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)) < 0 ||
        !FDecoder->Open(FFormat->streams[FVideo]->codecpar))
    {
        Close();
        return false;
    }
    // Sound is optional: without a usable audio stream FAudio is -1, which no packet's stream
    // index equals, so the picture plays alone.
    FAudio = av_find_best_stream(FFormat.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (FAudio >= 0 && !FSound->Open(FFormat->streams[FAudio]->codecpar))
        FAudio = -1;
    const AVStream* video = FFormat->streams[FVideo];
    FDurationMs = duration;
    // start_time counts microseconds: 1400000 becomes 1400 ms. It is subtracted from the picture
    // times, so positions count from 0.
    FStartMs = FFormat->start_time != AV_NOPTS_VALUE ? FFormat->start_time / 1000.0 : 0.0;
    FWidth = video->codecpar->width;
    FHeight = video->codecpar->height;
    const AVRational sar = video->codecpar->sample_aspect_ratio.num > 0 ? video->codecpar->sample_aspect_ratio
                                                                        : AVRational{1, 1};
    // Display shape is the size times the pixel shape: 720x576 with 16:15 pixels gives 11520:8640,
    // reduced to 4:3.
    AVRational dar{};
    av_reduce(&dar.num, &dar.den, static_cast<int64_t>(FWidth) * sar.num, static_cast<int64_t>(FHeight) * sar.den,
              1 << 16);
    FAspectX = dar.num > 0 ? dar.num : 4;
    FAspectY = dar.den > 0 ? dar.den : 3;
    // NextPicture and DoSeek divide by the rate, so it must end up above zero; 25 stands in when
    // the stream names none.
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    FFrameRate = rate.num > 0 ? av_q2d(rate) : 25.0;
    FOutput = std::make_unique<AudioOutput>(FSampleRate, FChannels);
    FOutput->SetPaused(true);
    {
        // Close has left FClosing true. It must be reset before the thread starts, or the wait
        // below would end at once and the opening fail.
        std::lock_guard lock(FLock);
        FState = PlayState::Stopped;
        FClosing = false;
        FSeekPending = false;
        FFirstShown = false;
        FPositionMs = 0.0;
    }
    FThread = std::thread([this] { Run(); });
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FFirstShown || FClosing; });
    if (FFirstShown)
        return true;
    // Close locks FLock itself and joins the thread, so the lock has to go first.
    lock.unlock();
    Close();
    return false;
}

// The thread must be joined before the decoders, the output and the format it uses are freed.
// Belongs to the owner's thread: from a callback, the playback thread would be joining itself. A
// second call finds nothing left to stop.
void FilePlayback::Close()
{
    {
        std::lock_guard lock(FLock);
        FClosing = true;
    }
    FChanged.notify_all();
    if (FThread.joinable())
        FThread.join();
    FOutput.reset();
    FDecoder.reset();
    FSound.reset();
    FFormat.reset();
    FVideo = FAudio = -1;
    std::lock_guard lock(FLock);
    FState = PlayState::Stopped;
    std::lock_guard pictureLock(FPictureLock);
    FHasPicture = false;
    FShown = BgraPicture{};
}

void FilePlayback::Play()
{
    std::lock_guard lock(FLock);
    if (!FThread.joinable())
        return;
    FState = PlayState::Playing;
    FOutput->SetPaused(false);
    FChanged.notify_all();
}

// The thread does not wake for a pause while it waits for a picture's time: that picture is still
// shown, and then it rests.
void FilePlayback::Pause()
{
    std::lock_guard lock(FLock);
    if (!FThread.joinable())
        return;
    FState = PlayState::Paused;
    FOutput->SetPaused(true);
    FChanged.notify_all();
}

bool FilePlayback::Seek(double ms)
{
    std::unique_lock lock(FLock);
    if (!FThread.joinable())
        return false;
    FSeekPending = true;
    // NextPicture takes a negative target as no target at all, so a position before the start
    // becomes 0.
    FSeekTarget = ms < 0.0 ? 0.0 : ms;
    // Completion is told by the count moving on from this value, say from 3 to 4, as FSeekPending
    // alone would not tell a finished seek from a closing. The play state stays as it is, so a
    // playing file goes on from the new place.
    const int done = FSeeksDone;
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return FSeeksDone != done || FClosing; });
    return FSeeksDone != done;
}

PlayState FilePlayback::State()
{
    std::lock_guard lock(FLock);
    return FState;
}

double FilePlayback::PositionMs()
{
    std::lock_guard lock(FLock);
    return FPositionMs;
}

// Takes effect with the next sound packet decoded; samples already queued keep their old gain.
void FilePlayback::SetVolume(int volume, bool mute)
{
    std::lock_guard lock(FLock);
    FVolume = volume;
    FMute = mute;
}

bool FilePlayback::Picture(BgraPicture& picture)
{
    std::lock_guard lock(FPictureLock);
    if (!FHasPicture)
        return false;
    picture = FShown;
    return true;
}

bool FilePlayback::NextPicture(double targetMs)
{
    const AVStream* video = FFormat->streams[FVideo];
    const double msPerTick = av_q2d(video->time_base) * 1000.0;
    // A picture of this distance before the target is the one shown at the target.
    const double halfFrame = 500.0 / FFrameRate;
    const mpeg::PacketPtr packet = mpeg::NewPacket();
    if (!packet)
        return false;
    std::vector<std::int16_t> samples;
    for (;;)
    {
        bool got = false;
        // At the end, or on a read error, a null packet makes the decoder give up the pictures it
        // still holds back. The last of them is returned, and the following call then reports the
        // end.
        if (av_read_frame(FFormat.get(), packet.get()) < 0)
            return FDecoder->Decode(nullptr, msPerTick, FDecoded) &&
                   (FDecoded.TimeStamp - FStartMs) >= targetMs - halfFrame;
        if (packet.get()->stream_index == FVideo)
            got = FDecoder->Decode(packet.get(), msPerTick, FDecoded);
        else if (packet.get()->stream_index == FAudio && targetMs < 0.0)
        {
            samples.clear();
            FSound->Decode(packet.get(), samples);
            int volume = 100;
            bool mute = false;
            {
                // The settings are copied so that the gain and the queueing run without FLock.
                std::lock_guard lock(FLock);
                volume = FVolume;
                mute = FMute;
            }
            ApplyGain(samples, volume, mute);
            FOutput->Queue(samples.data(), samples.size());
        }
        av_packet_unref(packet.get());
        // At 25 pictures a second halfFrame is 20: for a target of 1000 the picture at 960 is
        // passed over and the one at 1000 taken.
        if (got && (targetMs < 0.0 || FDecoded.TimeStamp - FStartMs >= targetMs - halfFrame))
            return true;
    }
}

bool FilePlayback::DoSeek(double ms)
{
    // Seeking by time stamp in a program stream lands near, not at, the time asked, and maybe
    // after it: seek to a point before it and decode forward, further back while it lands late,
    // from the file's start at last.
    const double frame = 1000.0 / FFrameRate;
    for (double margin : {1000.0, 4000.0, -1.0})
    {
        // For ms 5000 and a start of 0, the first try seeks to 4000 ms, given as 4000000
        // microseconds, and the second to 1000 ms. For ms 800 the first margin already reaches
        // below 0, so reading starts at byte 0.
        if (margin < 0.0 || ms - margin <= 0.0)
            av_seek_frame(FFormat.get(), -1, 0, AVSEEK_FLAG_BYTE);
        else
            av_seek_frame(FFormat.get(), -1, static_cast<int64_t>((FStartMs + ms - margin) * 1000.0),
                          AVSEEK_FLAG_BACKWARD);
        FDecoder->Open(FFormat->streams[FVideo]->codecpar); // forgets the pictures of before
        if (FAudio >= 0)
            FSound->Open(FFormat->streams[FAudio]->codecpar);
        FOutput->Clear();
        if (!NextPicture(ms))
            continue;
        // At 25 pictures a second a picture up to 40 ms late is accepted; a later one means the
        // seek landed behind the target. After a start from byte 0 there is nothing earlier to
        // try, so what came is taken.
        if (FDecoded.TimeStamp - FStartMs <= ms + frame || margin < 0.0 || ms - margin <= 0.0)
            return true;
    }
    return false;
}

void FilePlayback::Run()
{
    // The picture is stored before the position and the callback announce it, so whoever reacts to
    // them finds it in place.
    auto show = [this] {
        {
            std::lock_guard lock(FPictureLock);
            FShown = FDecoded;
            FHasPicture = true;
        }
        {
            std::lock_guard lock(FLock);
            FPositionMs = FDecoded.TimeStamp - FStartMs;
            FFirstShown = true;
        }
        FChanged.notify_all();
        if (FCallbacks.NewPicture)
            FCallbacks.NewPicture();
    };
    if (!NextPicture(-1.0))
    {
        std::lock_guard lock(FLock);
        FClosing = true; // no picture: Open fails
        FChanged.notify_all();
        return;
    }
    {
        // Set before show, which lets Open return: set afterwards, it could overwrite the Playing
        // of a caller who starts at once.
        std::lock_guard lock(FLock);
        FState = PlayState::Paused;
    }
    show();
    using Clock = std::chrono::steady_clock;
    bool running = false; // the clock anchor below is valid
    Clock::time_point anchorTime;
    double anchorPosition = 0.0;
    for (;;)
    {
        std::unique_lock lock(FLock);
        // Dropping the anchor at each rest keeps the paused time out of the schedule.
        if (FState != PlayState::Playing)
            running = false;
        FChanged.wait(lock, [this] { return FClosing || FSeekPending || FState == PlayState::Playing; });
        if (FClosing)
            return;
        if (FSeekPending)
        {
            const double target = FSeekTarget;
            // Decoding up to the target may take long, and NextPicture and show take FLock
            // themselves.
            lock.unlock();
            if (DoSeek(target))
                show();
            lock.lock();
            FSeekPending = false;
            // Counted after show, so when Seek returns the new picture and position can already be
            // read.
            ++FSeeksDone;
            running = false;
            FChanged.notify_all();
            continue;
        }
        if (!running)
        {
            running = true;
            // Ties a clock time to a position: anchored at 2000 ms, the picture at 2040 is due 40
            // ms later. Measuring from one anchor keeps small delays from adding up.
            anchorTime = Clock::now();
            anchorPosition = FPositionMs;
        }
        lock.unlock();
        if (!NextPicture(-1.0))
        {
            lock.lock();
            FState = PlayState::Stopped;
            FOutput->SetPaused(true);
            lock.unlock();
            if (FCallbacks.Ended)
                FCallbacks.Ended();
            continue;
        }
        // Shown at its time from when playing started.
        const double position = FDecoded.TimeStamp - FStartMs;
        const auto due = anchorTime + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(position - anchorPosition));
        lock.lock();
        // Only closing or a seek cuts the wait short. A picture already late is shown at once, not
        // dropped.
        FChanged.wait_until(lock, due, [this] { return FClosing || FSeekPending; });
        if (FClosing)
            return;
        // The waiting picture belongs to the old place; the top of the loop handles the seek.
        if (FSeekPending)
            continue;
        lock.unlock();
        show();
    }
}
} // namespace media

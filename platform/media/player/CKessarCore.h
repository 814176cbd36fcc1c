#pragma once
// The player core. A thread reads the source while playing: uncompressed frames are converted,
// program and transport streams (and MPEG video in compressed frames) are demultiplexed and
// decoded with FFmpeg. The newest picture is kept as BGRA for painting and snapshots. Sound (PCM
// blocks, or the first audio stream of a stream) is decoded, resampled to the output format,
// muted or scaled by the volume and queued on an SDL audio device (or a silent sink where there
// is none); the reading waits while more than a short span of sound is queued, so the sound
// paces the player. Pausing stops the reading and the sound, so a time-shift source holds its
// place (it is told of the pause and of the play that ends it); a live buffer's samples that waited longer than MaxLiveLagMs (while paused, at a slow
// start, after a stall) are skipped up to the newest picture group, so live stays live, and the
// decoding starts again there. A stopped player keeps its last picture on the screen until it
// shows a new one, as long as its next source is a time shift of the live source it played, or
// that live source again after a time shift; any other source starts black. When it plays a time
// shift next, what that has of the same stream up to the picture kept (what the viewer saw
// before the stop) is not shown or heard again. Paused and told to show the next picture after a
// seek of its time shift, it shows the picture of the place sought (decoding the ones before it
// unseen) and reads no further.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/Property.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELOstrel3.h"
#include "media/player/AudioDecoder.h"
#include "media/player/AudioOutput.h"
#include "media/player/PictureDecoder.h"
#include "media/player/QELKessar.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CKessarCore : public ComObjectRoot, public IKessarCore
{
public:
    using Interfaces = InterfaceList<IKessarCore>;

    void FinalRelease();

    HRESULT STDMETHODCALLTYPE set_OutputWindow(HWND window) override;
    HRESULT STDMETHODCALLTYPE SetAudioFormat(LONG sampleRate, LONG channels, LONG bitsPerSample, LONG mode) override;
    HRESULT STDMETHODCALLTYPE set_VideoSource(IUnknown* source) override;
    HRESULT STDMETHODCALLTYPE Play(LONG reserved) override;
    HRESULT STDMETHODCALLTYPE Pause(LONG reserved) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE HasVideoFrame(LONG* has) override;
    HRESULT STDMETHODCALLTYPE OnPaint(HDC dc) override;
    HRESULT STDMETHODCALLTYPE RefreshFrame(LONG reserved1, LONG reserved2) override;
    HRESULT STDMETHODCALLTYPE ShowNextPicture() override;
    HRESULT STDMETHODCALLTYPE get_AudioMute(LONG* mute) override;
    HRESULT STDMETHODCALLTYPE put_AudioMute(LONG mute) override;
    HRESULT STDMETHODCALLTYPE get_AudioVolume(LONG* volume) override;
    HRESULT STDMETHODCALLTYPE put_AudioVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE LockVideoSource() override;
    HRESULT STDMETHODCALLTYPE UnlockVideoSource() override;
    HRESULT STDMETHODCALLTYPE get_PlayTime(double* ms) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR name, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_VideoSource(IUnknown** source) override;

    // The volume of full sound (and the highest one): the program's scale.
    static constexpr LONG FullVolume = 65535;
    // How long a live buffer's sample may wait for the player before the player skips ahead.
    static constexpr ULONG MaxLiveLagMs = 500;
    // How far before the picture kept at a stop a time shift's pictures count as seen already.
    static constexpr double SeenSpanMs = 3000;
    // A picture that starts at most this much before the picture sought is taken for it (less
    // than a picture's time at up to 30 pictures a second); one further back than SoughtSpanMs
    // belongs to another run of the stream and is shown.
    static constexpr double SoughtSlackMs = 30;
    static constexpr double SoughtSpanMs = 5000;

    // What the sound output has done since playing started, and the largest sample value queued
    // since the last call (read and reset).
    struct SoundState
    {
        std::uint64_t ConsumedBytes = 0;
        int Peak = 0;
        bool Device = false; // an SDL device, not the silent sink
    };
    SoundState TakeSoundState();

private:
    void Run(ComPtr<IQELVideoSource> source);
    // The next object of the source; waits while paused. Null once stopping. restart tells that
    // the source moved (Clear, Seek) since the last object.
    ComPtr<IUnknown> NextObject(IQELVideoSource* source, bool& restart);
    // Demultiplexes and decodes a stream that starts with first, until the source moves (then
    // carry holds the first object after the move) or the player stops.
    void RunStream(IQELVideoSource* source, ComPtr<IUnknown> first, ComPtr<IUnknown>& carry);
    void Publish(media::BgraPicture& picture);
    // A paused player sent to a picture (FSought) decodes its group on a decoder of its own too,
    // drained once the picture sought is in, so that it shows at once: the stream's decoder may
    // give a picture out only once the next one is in (decoding thread).
    void ShowSought(const AVPacket& packet, const AVCodecParameters* parameters, double msPerTick,
                    media::PictureDecoder& sought);
    // An uncompressed PCM block of the source.
    void PlayPcm(IQELAudioData* audio, media::AudioDecoder& converter);
    // Applies mute and volume, queues the samples and waits while the output has enough.
    void PlaySound(std::vector<std::int16_t>& samples);
    // Tells a source that keeps its own pace that the player paused or plays again (FLock held).
    void TellPaced(bool paused);
    // Whether a picture or sound of this time stamp (ms) was seen before the stop (decoding thread).
    bool SeenBefore(double stamp) const;
    // Whether a picture of this time stamp (ms) comes before the picture a paused seek went to, so
    // that it is decoded but not shown (decoding thread, FLock held).
    bool BeforeSought(double stamp) const;

    // guarded by FLock: FSource down to FSound (the decoding thread uses FSound unlocked while it runs)
    std::mutex FLock;
    std::condition_variable FChanged;
    ComPtr<IQELVideoSource> FSource;
    HWND FWindow = nullptr;
    LONG FSampleRate = 44100, FChannels = 2, FBits = 16, FAudioMode = 0;
    LONG FMute = 0; // 0 or 1
    com::Property<LONG> FVolume{FullVolume, 0, FullVolume};
    bool FPaused = false;
    bool FShowNext = false;       // paused, the next picture is read and shown all the same
    bool FNextShown = false;      // paused, that picture is shown: no other until play or the next
    LONG FShowNextGeneration = 0; // the source's generation the next picture is to be of
    bool FStopping = false;
    std::thread FThread;
    // Made by Play before the decoding thread starts, dropped by Stop after it ended.
    std::unique_ptr<media::AudioOutput> FSound;
    std::atomic<int> FSoundPeak{0};
    LONG FGeneration = 0; // decoding thread only (read under FLock by Publish, on that thread)
    // The time stamp of the picture kept at the last stop, and whether what comes up to it is
    // not shown: set by Stop and Play while no decoding thread runs, then the decoding thread's
    // until the first new picture or a new generation.
    double FSeenUpTo = 0.0;
    bool FHoldSeen = false;
    bool FKeptFromTimeShift = false; // the source at the last stop was a time shift (FLock)
    ComPtr<IQELLiveSource> FLive;    // decoding thread only: the source, when it is a live buffer
    ComPtr<IQELPacedSource> FPaced;  // decoding thread only: the source, when it is a time shift
    // Decoding thread only: the stream time of the picture the last seek of a paused player went
    // to (NaN: none), until it is shown.
    double FSought = 0.0;

    // Held by the decoding thread around each read, and by a caller between Lock and Unlock.
    std::mutex FSourceLock;

    // The picture shown, kept whole while a paint or a snapshot has it.
    std::shared_ptr<const media::BgraPicture> Shown();

    std::mutex FPictureLock;                       // guarded by FPictureLock: FPicture. A leaf
    std::shared_ptr<media::BgraPicture> FPicture;  // null while there is none; read only once shown
    std::shared_ptr<media::BgraPicture> FRecycled; // decoding thread only: a picture shown before
};

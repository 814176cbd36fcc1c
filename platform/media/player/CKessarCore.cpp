#include "media/player/CKessarCore.h"

#include "com/ObjectMap.h"
#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/DibTransfer.h"
#include "gdi/GdiObject.h"
#include "gdi/Shapes.h"
#include "media/core/AvInput.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELOstrel3.h"
#include "media/player/AudioGain.h"
#include "media/player/PicturePainting.h"
#include "mpeg/FfmpegHandles.h"
#include "mpeg/FfmpegLog.h"
#include "win/Painting.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

extern "C" {
#include <libavformat/avformat.h>
}

QEL_OBJECT_ENTRY_AUTO(CLSID_CKessarCore, CKessarCore);

namespace
{
// What a source delivers as stream bytes: media data that is neither sound nor a picture.
bool StreamBytes(IUnknown* object, const BYTE*& data, LONG& size)
{
    ComPtr<IQELAudioData> audio;
    ComPtr<IQELUncompressedVideoFrame> frame;
    ComPtr<IQELMediaData> media;
    if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&audio))) ||
        SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&frame))) || FAILED(object->QueryInterface(IID_PPV_ARGS(&media))))
        return false;
    BYTE* buffer = nullptr;
    size = 0;
    media->get_Buffer(&buffer);
    media->get_BufferSize(&size);
    data = buffer;
    return buffer && size > 0;
}
} // namespace

void CKessarCore::FinalRelease()
{
    Stop();
}

HRESULT CKessarCore::set_OutputWindow(HWND window)
{
    std::lock_guard lock(FLock);
    FWindow = window;
    return S_OK;
}

HRESULT CKessarCore::SetAudioFormat(LONG sampleRate, LONG channels, LONG bitsPerSample, LONG mode)
{
    // The output takes 16-bit samples only.
    if (sampleRate <= 0 || channels <= 0 || channels > 8 || bitsPerSample != 16)
        return E_INVALIDARG;
    std::lock_guard lock(FLock);
    FSampleRate = sampleRate;
    FChannels = channels;
    FBits = bitsPerSample;
    FAudioMode = mode;
    return S_OK;
}

HRESULT CKessarCore::set_VideoSource(IUnknown* source)
{
    ComPtr<IQELVideoSource> videoSource;
    if (source && FAILED(source->QueryInterface(IID_PPV_ARGS(&videoSource))))
        return E_NOINTERFACE;
    // The picture kept at the stop goes on showing only when the player switches between a live
    // source and a time shift of it (a pause, a return to live). Any other source is another
    // stream (another channel, a service without a picture): its screen starts black rather than
    // with a picture of what came before.
    ComPtr<IQELPacedSource> paced;
    const bool timeShift = videoSource && SUCCEEDED(videoSource.As(paced));
    HWND dropped = nullptr;
    {
        std::lock_guard lock(FLock);
        if (FThread.joinable())
            return E_UNEXPECTED; // a playing player keeps its source until Stop
        if (timeShift == FKeptFromTimeShift)
        {
            FHoldSeen = false;
            std::lock_guard pictureLock(FPictureLock);
            FPicture.reset();
            dropped = FWindow;
        }
        FSource = videoSource;
    }
    // The window painted that picture last: it goes black now, not only at the first picture of
    // the new source, which a stream without one never brings.
    if (dropped)
        InvalidateRect(dropped, nullptr, FALSE);
    return S_OK;
}

HRESULT CKessarCore::Play(LONG)
{
    std::lock_guard lock(FLock);
    if (!FSource)
        return E_UNEXPECTED;
    if (std::exchange(FPaused, false))
        TellPaced(false);
    FNextShown = false;
    if (!FThread.joinable())
    {
        // Only a time shift plays again what the viewer saw before the stop.
        ComPtr<IQELPacedSource> paced;
        FHoldSeen = FHoldSeen && SUCCEEDED(FSource.As(paced));
        FStopping = false;
        FSound = std::make_unique<media::AudioOutput>(FSampleRate, FChannels);
        FThread = std::thread([this, source = FSource] { Run(source); });
    }
    FSound->SetPaused(false);
    FChanged.notify_all();
    return S_OK;
}

HRESULT CKessarCore::Pause(LONG)
{
    std::lock_guard lock(FLock);
    if (!std::exchange(FPaused, true))
        TellPaced(true);
    if (FSound)
        FSound->SetPaused(true);
    return S_OK;
}

void CKessarCore::TellPaced(bool paused)
{
    // A source that keeps its own pace (the time shift) plays on from where the player paused.
    ComPtr<IQELPacedSource> paced;
    if (FSource && SUCCEEDED(FSource.As(paced)))
        paced->ReaderPaused(paused ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT CKessarCore::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(FLock);
        FStopping = true;
        FPaused = false;
        FNextShown = false;
        thread = std::move(FThread);
    }
    FChanged.notify_all();
    if (thread.joinable())
        thread.join();
    FRecycled = nullptr;
    std::lock_guard lock(FLock);
    FSound.reset();
    // The last picture stays on the screen (a stop followed by a play of the time shift, or of
    // live again, shows no black meanwhile; set_VideoSource drops it for another stream).
    ComPtr<IQELPacedSource> paced;
    FKeptFromTimeShift = FSource && SUCCEEDED(FSource.As(paced));
    if (const std::shared_ptr<const media::BgraPicture> shown = Shown())
    {
        FSeenUpTo = shown->TimeStamp;
        FHoldSeen = true;
    }
    return S_OK;
}

bool CKessarCore::SeenBefore(double stamp) const
{
    return FHoldSeen && stamp <= FSeenUpTo && stamp > FSeenUpTo - SeenSpanMs;
}

bool CKessarCore::BeforeSought(double stamp) const
{
    // Only a paused player that reads on to show a picture skips to the one sought; playing, it
    // shows everything it decodes.
    return FPaused && FShowNext && !std::isnan(FSought) && stamp < FSought - SoughtSlackMs &&
           stamp > FSought - SoughtSpanMs;
}

HRESULT CKessarCore::HasVideoFrame(LONG* has)
{
    if (!has)
        return E_POINTER;
    std::lock_guard lock(FPictureLock);
    *has = FPicture ? 1 : 0;
    return S_OK;
}

HRESULT CKessarCore::OnPaint(HDC dc)
{
    // The output window's client area (its paint context may cover only a part of it), or the
    // clip box of a context that belongs to no window of ours.
    HWND window = nullptr;
    {
        std::lock_guard lock(FLock);
        window = FWindow;
    }
    RECT area{};
    if (!dc || (!(window && GetClientRect(window, &area)) && GetClipBox(dc, &area) == 0))
        return E_INVALIDARG;
    // Painted without the lock: the decoding thread never waits for a paint.
    const std::shared_ptr<const media::BgraPicture> shown = Shown();
    media::PaintPicture(dc, area, shown.get());
    return shown ? S_OK : S_FALSE;
}

HRESULT CKessarCore::RefreshFrame(LONG, LONG)
{
    // The picture kept is always the newest decoded one: the next paint shows it.
    return S_OK;
}

HRESULT CKessarCore::ShowNextPicture()
{
    {
        std::lock_guard lock(FLock);
        if (!FPaused)
            return S_OK;
        FShowNext = true;
        FNextShown = false;
        // The picture is one of where the source stands now (a seek before this moved it).
        FShowNextGeneration = 0;
        if (FSource)
            FSource->get_Generation(&FShowNextGeneration);
    }
    FChanged.notify_all();
    return S_OK;
}

HRESULT CKessarCore::get_AudioMute(LONG* mute)
{
    std::lock_guard lock(FLock);
    return com::Out(mute, FMute);
}

HRESULT CKessarCore::put_AudioMute(LONG mute)
{
    std::lock_guard lock(FLock);
    FMute = mute ? 1 : 0;
    return S_OK;
}

HRESULT CKessarCore::get_AudioVolume(LONG* volume)
{
    return FVolume.Get(volume, FLock);
}

HRESULT CKessarCore::put_AudioVolume(LONG volume)
{
    return FVolume.Put(volume, FLock);
}

HRESULT CKessarCore::LockVideoSource()
{
    FSourceLock.lock();
    return S_OK;
}

HRESULT CKessarCore::UnlockVideoSource()
{
    FSourceLock.unlock();
    return S_OK;
}

HRESULT CKessarCore::get_PlayTime(double* ms)
{
    const std::shared_ptr<const media::BgraPicture> shown = Shown();
    return com::Out(ms, shown ? shown->TimeStamp : 0.0);
}

HRESULT CKessarCore::get_VideoSource(IUnknown** source)
{
    if (!source)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *source = nullptr;
    if (FSource)
        FSource->QueryInterface(IID_PPV_ARGS(source));
    return S_OK;
}

HRESULT CKessarCore::GetAdditionalParam(BSTR name, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (com::BstrToString(name) != "GetSnapShot")
        return E_INVALIDARG;
    const std::shared_ptr<const media::BgraPicture> shown = Shown();
    if (!shown)
        return E_FAIL;
    ComPtr<IQELUncompressedVideoFrame> frame = media::PictureFrame(*shown);
    if (!frame)
        return E_OUTOFMEMORY;
    VariantClear(value);
    value->vt = VT_UNKNOWN;
    value->punkVal = frame.Detach();
    return S_OK;
}

std::shared_ptr<const media::BgraPicture> CKessarCore::Shown()
{
    std::lock_guard lock(FPictureLock);
    return FPicture;
}

CKessarCore::SoundState CKessarCore::TakeSoundState()
{
    SoundState state;
    state.Peak = FSoundPeak.exchange(0);
    std::lock_guard lock(FLock);
    if (FSound)
    {
        state.ConsumedBytes = FSound->ConsumedBytes();
        state.Device = FSound->HasDevice();
    }
    return state;
}

void CKessarCore::PlayPcm(IQELAudioData* audio, media::AudioDecoder& converter)
{
    BYTE* buffer = nullptr;
    LONG size = 0;
    audio->get_Buffer(&buffer);
    audio->get_BufferSize(&size);
    if (!buffer || size <= static_cast<LONG>(sizeof(QELWaveFormat)))
        return;
    double stamp = 0.0;
    audio->get_TimeStamp(&stamp);
    if (SeenBefore(stamp))
        return;
    QELWaveFormat header{};
    std::memcpy(&header, buffer, sizeof header);
    constexpr WORD PcmTag = 1;
    if (header.wFormatTag != PcmTag)
        return;
    std::vector<std::int16_t> samples;
    if (converter.ConvertPcm(buffer + sizeof header, static_cast<std::size_t>(size) - sizeof header,
                             static_cast<int>(header.nSamplesPerSec), header.nChannels, header.wBitsPerSample, samples))
        PlaySound(samples);
}

void CKessarCore::PlaySound(std::vector<std::int16_t>& samples)
{
    if (samples.empty())
        return;
    LONG volume = FullVolume;
    bool mute = false;
    {
        std::lock_guard lock(FLock);
        // Paused, the reading goes on only for a picture to show: its sound is not heard.
        if (FPaused)
            return;
        volume = FVolume;
        mute = FMute != 0;
    }
    media::ApplyGain(samples, volume, mute, FullVolume);
    int peak = 0;
    for (std::int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    int seen = FSoundPeak.load();
    while (peak > seen && !FSoundPeak.compare_exchange_weak(seen, peak))
    {}
    FSound->Queue(samples.data(), samples.size());
    // Enough queued to play on without a gap: the reading waits for the sound to catch up.
    constexpr double QueuedEnoughMs = 300.0;
    std::unique_lock lock(FLock);
    while (!FStopping && FSound->QueuedMs() > QueuedEnoughMs)
        FChanged.wait_for(lock, std::chrono::milliseconds(10));
}

void CKessarCore::Publish(media::BgraPicture& picture)
{
    if (SeenBefore(picture.TimeStamp))
        return;
    {
        std::lock_guard lock(FLock);
        // A paused player that was shown its next picture shows no other it decodes from what it
        // had read (until it plays or is sent on), nor one of the place its source left, nor one
        // before a picture sought.
        if ((FPaused && FNextShown) || (FPaused && FShowNext && FGeneration != FShowNextGeneration) ||
            BeforeSought(picture.TimeStamp))
            return;
        // Taken as the next picture here, in the same step as the checks: a ShowNextPicture that
        // comes while this picture is still being stored asks for the one after it, rather than
        // being answered by a picture of the place its seek left.
        FNextShown = FPaused && std::exchange(FShowNext, false);
    }
    FHoldSeen = false;
    FSought = std::numeric_limits<double>::quiet_NaN();
    auto next = std::make_shared<media::BgraPicture>(std::move(picture));
    std::shared_ptr<media::BgraPicture> previous;
    {
        std::lock_guard lock(FPictureLock);
        previous = std::exchange(FPicture, std::move(next));
    }
    // The next picture is decoded into the storage of one shown before that no paint or snapshot
    // holds any more (no one can take them from FPicture now): a paint in progress keeps one.
    if (FRecycled && FRecycled.use_count() == 1)
        picture = std::move(*std::exchange(FRecycled, nullptr));
    else if (previous && previous.use_count() == 1)
        picture = std::move(*std::exchange(previous, nullptr));
    if (previous)
        FRecycled = std::move(previous);
    // The window shows the new picture at its next paint, on its own thread.
    HWND window = nullptr;
    {
        std::lock_guard lock(FLock);
        window = FWindow;
    }
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

ComPtr<IUnknown> CKessarCore::NextObject(IQELVideoSource* source, bool& restart)
{
    restart = false;
    for (;;)
    {
        {
            std::unique_lock lock(FLock);
            FChanged.wait(lock, [this] { return FStopping || !FPaused || FShowNext; });
            if (FStopping)
                return nullptr;
        }
        ComPtr<IUnknown> object;
        LONG generation = 0;
        bool skipped = false;
        double sought = std::numeric_limits<double>::quiet_NaN();
        {
            std::lock_guard lock(FSourceLock);
            if (FLive)
                skipped = FLive->SkipToPresent(MaxLiveLagMs) == S_OK;
            source->ReadData(20, &object);
            // After the read: the object may be the first of a new generation.
            source->get_Generation(&generation);
            if (double streamMs = 0.0;
                generation != FGeneration && FPaced && FPaced->get_SoughtPicture(&streamMs) == S_OK)
                sought = streamMs;
        }
        // A skip leaves a gap in the stream: what follows starts somewhere in a picture and in a
        // sound frame, and decoding on through the gap would show a damaged picture. The decoding
        // starts again from there, as for a new generation.
        if (generation != FGeneration || skipped)
        {
            FGeneration = generation;
            FSought = sought;
            restart = true;
            FHoldSeen = false; // another stream: nothing of it was seen
            FSound->Clear();   // the sound queued belongs to where the source was
        }
        if (object)
            return object;
    }
}

void CKessarCore::Run(ComPtr<IQELVideoSource> source)
{
    source->get_Generation(&FGeneration);
    FLive = nullptr;
    source.As(FLive);
    FPaced = nullptr;
    source.As(FPaced);
    FSought = std::numeric_limits<double>::quiet_NaN();
    media::PictureDecoder decoder;
    LONG rate = 0, channels = 0;
    {
        std::lock_guard lock(FLock);
        rate = FSampleRate;
        channels = FChannels;
    }
    media::AudioDecoder converter(rate, channels);
    ComPtr<IUnknown> carry;
    for (;;)
    {
        bool restart = false;
        ComPtr<IUnknown> object = carry ? std::move(carry) : NextObject(source, restart);
        if (!object)
        {
            FLive = nullptr;
            FPaced = nullptr;
            return; // stopping
        }
        ComPtr<IQELUncompressedVideoFrame> frame;
        if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&frame))))
        {
            media::BgraPicture picture;
            if (decoder.Convert(frame, picture))
                Publish(picture);
            continue;
        }
        ComPtr<IQELAudioData> audio;
        if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&audio))))
        {
            PlayPcm(audio, converter);
            continue;
        }
        const BYTE* data = nullptr;
        LONG size = 0;
        if (StreamBytes(object, data, size))
            RunStream(source, object, carry);
    }
}

void CKessarCore::RunStream(IQELVideoSource* source, ComPtr<IUnknown> first, ComPtr<IUnknown>& carry)
{
    std::vector<BYTE> pending;
    std::size_t position = 0;
    bool ended = false;
    auto take = [&](IUnknown* object) {
        const BYTE* data = nullptr;
        LONG size = 0;
        if (!StreamBytes(object, data, size))
            return false;
        pending.assign(data, data + size);
        position = 0;
        return true;
    };
    take(first);
    LONG kind = QEL_STREAM_TRANSPORT;
    source->get_streamType(&kind);
    const char* format = pending[0] == 0x47 && kind != QEL_STREAM_PROGRAM ? "mpegts"
                         : kind == QEL_STREAM_ELEMENTARY                  ? "mpegvideo"
                                                                          : "mpeg";
    media::AvInput input(
        [&](std::uint8_t* buffer, int size) {
            while (position >= pending.size())
            {
                if (ended)
                    return 0;
                bool restart = false;
                ComPtr<IUnknown> object = NextObject(source, restart);
                if (!object || restart)
                {
                    carry = std::move(object);
                    ended = true;
                    return 0;
                }
                take(object);
            }
            const std::size_t count = std::min(static_cast<std::size_t>(size), pending.size() - position);
            std::memcpy(buffer, pending.data() + position, count);
            position += count;
            return static_cast<int>(count);
        },
        format);
    // No probing ahead: a picture should come as soon as its data is there. The decoder opens
    // at the first video packet, with what the stream's headers tell of its codec.
    // Program streams and elementary streams here carry MPEG video: name it rather than have it
    // probed from the first pictures.
    const bool transport = std::strcmp(format, "mpegts") == 0;
    if (!input.OpenWithoutProbing(transport ? 0 : AV_CODEC_ID_MPEG2VIDEO))
        return;
    AVFormatContext* context = input.Context();
    media::PictureDecoder decoder;
    media::PictureDecoder sought; // a paused seek's own (ShowSought)
    LONG rate = 0, channels = 0;
    {
        std::lock_guard lock(FLock);
        rate = FSampleRate;
        channels = FChannels;
    }
    media::AudioDecoder sound(rate, channels);
    std::vector<std::int16_t> samples;
    int audio = -1;
    int video = -1;
    bool keyFrameSeen = false;
    bool soundFound = false;
    double msPerTick = 0.0;
    const mpeg::PacketPtr packet = mpeg::NewPacket();
    if (!packet)
        return;
    media::BgraPicture picture;
    while (input.ReadPacket(packet.get()))
    {
        const AVStream* stream = context->streams[packet.get()->stream_index];
        if (video < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && decoder.Open(stream->codecpar))
        {
            video = packet.get()->stream_index;
            msPerTick = av_q2d(stream->time_base) * 1000.0;
        }
        if (audio < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && sound.Open(stream->codecpar))
            audio = packet.get()->stream_index;
        if (!ended && packet.get()->stream_index == audio)
        {
            const std::int64_t pts = packet.get()->pts;
            if (pts != AV_NOPTS_VALUE &&
                SeenBefore(static_cast<double>(pts) * av_q2d(context->streams[audio]->time_base) * 1000.0))
            {
                av_packet_unref(packet.get());
                continue; // heard before the stop
            }
            samples.clear();
            if (soundFound)
                sound.Decode(packet.get(), samples);
            else
            {
                // A stream read from a point in its middle (a skip, a reader that joined late)
                // may begin in a sound frame, which the decoder has no header for: expected, and
                // what FFmpeg says of it is not shown, up to the first frame that decodes.
                const mpeg::QuietProbe quiet;
                sound.Decode(packet.get(), samples);
                soundFound = !samples.empty();
            }
            PlaySound(samples);
            av_packet_unref(packet.get());
            continue;
        }
        // What the reader hands out after the source moved or the player stopped is the rest of
        // a cut-off picture: not shown.
        // Pictures before the first key frame refer to what came before: not decoded.
        const bool key = packet.get()->stream_index == video && (packet.get()->flags & AV_PKT_FLAG_KEY);
        if (key && !keyFrameSeen && !ended)
        {
            // The decoder gives a picture out only once the next one is in; the first key frame
            // is shown at once through a decoder of its own.
            media::PictureDecoder first;
            if (first.Open(context->streams[video]->codecpar) &&
                (first.Decode(packet.get(), msPerTick, picture) || first.Decode(nullptr, msPerTick, picture)))
                Publish(picture);
        }
        keyFrameSeen = keyFrameSeen || key;
        if (!ended && keyFrameSeen && packet.get()->stream_index == video)
            ShowSought(*packet.get(), context->streams[video]->codecpar, msPerTick, sought);
        if (!ended && keyFrameSeen && packet.get()->stream_index == video &&
            decoder.Decode(packet.get(), msPerTick, picture))
            Publish(picture);
        av_packet_unref(packet.get());
    }
}

void CKessarCore::ShowSought(const AVPacket& packet, const AVCodecParameters* parameters, double msPerTick,
                             media::PictureDecoder& sought)
{
    {
        std::lock_guard lock(FLock);
        if (!FPaused || !FShowNext || std::isnan(FSought))
        {
            sought.Close();
            return;
        }
    }
    // From the group's first picture on; the picture sought is in once a packet of its time came.
    if ((packet.flags & AV_PKT_FLAG_KEY) && !sought.IsOpen() && !sought.Open(parameters))
        return;
    if (!sought.IsOpen())
        return;
    media::BgraPicture picture;
    const bool given = sought.Decode(&packet, msPerTick, picture);
    if (packet.pts == AV_NOPTS_VALUE || static_cast<double>(packet.pts) * msPerTick < FSought - SoughtSlackMs)
        return;
    // A stream whose decoder gives a picture out only once the next one is in gives it out when
    // drained.
    if ((given && picture.TimeStamp >= FSought - SoughtSlackMs) || sought.Decode(nullptr, msPerTick, picture))
        Publish(picture);
    sought.Close();
}

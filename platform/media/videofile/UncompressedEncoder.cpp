/*
 * Encodes pictures and PCM sound on the calling thread and muxes them into one MPEG program
 * stream. Start creates the file, but the encoders and the muxer are set up by the first readable
 * picture, since its size becomes the size of the video. Write sends each object to WriteVideo or
 * WriteAudio, which feed an encoder and then let Drain move the finished packets to the muxer. The
 * first failure is kept in FError and makes later writes return false. Close flushes what the
 * encoders still hold, writes the trailer and frees everything; nothing here locks, so calls must
 * not overlap.
 */
#include "media/videofile/UncompressedEncoder.h"

#include "media/core/QELOstrel3.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/SteadyVideoRate.h"
#include "mpeg/VideoBufferSize.h"

#include "com/ComPtr.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace media
{
namespace
{
constexpr int OutputRate = 48000;
}

UncompressedEncoder::UncompressedEncoder(std::string path, EncoderSettings settings)
    : FPath(std::move(path)), FSettings(settings)
{
    if (FSettings.FrameRate <= 0.0 || FSettings.FrameRate > 120.0)
        FSettings.FrameRate = 25.0;
    // MPEG-2 main profile at main level tops out below 15 Mbit/s; DVD players take 9.8.
    if (FSettings.VideoBitrate <= 0)
        FSettings.VideoBitrate = 6000000;
    // Applies to the default as well as to a caller's value: 500000 becomes 1000000 and 15000000
    // becomes 9800000.
    FSettings.VideoBitrate = std::clamp(FSettings.VideoBitrate, 1000000, 9800000);
    if (FSettings.AudioBitrate <= 0)
        FSettings.AudioBitrate = 192000;
}

UncompressedEncoder::~UncompressedEncoder()
{
    Close();
}

bool UncompressedEncoder::Start()
{
    return FFile.Create(FPath);
}

// Keeps the first error only, so a later failure cannot hide the cause. If the file itself failed,
// its own errno is taken in place of the caller's more general one. It returns false so that
// callers can return its result directly.
bool UncompressedEncoder::Fail(int error)
{
    if (!FError)
        FError = FFile.Failed() ? FFile.Error() : error;
    return false;
}

// Runs once, on the first picture. A failure sets FError, so Write refuses further input and this
// is not tried again with half the objects made.
bool UncompressedEncoder::OpenStreams(int width, int height)
{
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "vob", nullptr) < 0)
        return Fail(ENOMEM);
    FOut.reset(out);
    // The I/O context stays FFile's; the flag tells libavformat that it was supplied by the
    // caller.
    FOut->pb = FFile.Io();
    FOut->flags |= AVFMT_FLAG_CUSTOM_IO;

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    FVideo.reset(videoCodec ? avcodec_alloc_context3(videoCodec) : nullptr);
    if (!FVideo)
        return Fail(ENOSYS);
    AVRational rate = av_d2q(FSettings.FrameRate, 100000);
    // MPEG-2 knows a fixed set of picture rates (NTSC's 29.97 is 30000/1001): the nearest one.
    if (videoCodec->supported_framerates)
        rate = videoCodec->supported_framerates[av_find_nearest_q_idx(rate, videoCodec->supported_framerates)];
    // 4:2:0 chroma has half the width and height, so odd sizes lose one column or row: 721 becomes
    // 720.
    FVideo->width = width & ~1;
    FVideo->height = height & ~1;
    // One tick is one picture, which lets WriteVideo use plain picture numbers as time stamps.
    FVideo->time_base = av_inv_q(rate);
    FVideo->framerate = rate;
    FVideo->pix_fmt = AV_PIX_FMT_YUV420P;
    // The rate holds for any picture, the noise of an empty channel included, as the cards'
    // own encoders hold it.
    if (!mpeg::SetSteadyVideoRate(FVideo.get(), FSettings.VideoBitrate))
        return Fail(ENOMEM);
    FVideo->max_b_frames = 2;
    // Turns the display aspect into the shape of one pixel. For 4:3 at 720 x 576 this is (4 * 576)
    // / (3 * 720), reduced to 16/15.
    if (FSettings.AspectX > 0 && FSettings.AspectY > 0)
        av_reduce(&FVideo->sample_aspect_ratio.num, &FVideo->sample_aspect_ratio.den,
                  static_cast<int64_t>(FSettings.AspectX) * FVideo->height,
                  static_cast<int64_t>(FSettings.AspectY) * FVideo->width, 255);
    // Must be set before avcodec_open2, which is when the encoder decides where its headers go.
    if (FOut->oformat->flags & AVFMT_GLOBALHEADER)
        FVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(FVideo.get(), videoCodec, nullptr) < 0)
        return Fail(EINVAL);
    FVideoStream = avformat_new_stream(FOut.get(), nullptr);
    if (!FVideoStream)
        return Fail(ENOMEM);
    avcodec_parameters_from_context(FVideoStream->codecpar, FVideo.get());
    if (!mpeg::SetVideoBufferSize(FVideoStream, FVideo->rc_buffer_size,
                                  std::max<int64_t>(FVideo->rc_max_rate, mpeg::MainLevelMaxBitRate)))
        return Fail(ENOMEM);
    // Only a request: avformat_write_header may choose another time base, so Drain rescales every
    // packet to the one the stream ends up with.
    FVideoStream->time_base = FVideo->time_base;
    FVideoStream->sample_aspect_ratio = FVideo->sample_aspect_ratio;

    if (FSettings.WithAudio)
    {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        FAudio.reset(audioCodec ? avcodec_alloc_context3(audioCodec) : nullptr);
        if (!FAudio)
            return Fail(ENOSYS);
        FAudio->sample_rate = OutputRate;
        FAudio->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&FAudio->ch_layout, 2);
        FAudio->bit_rate = FSettings.AudioBitrate;
        FAudio->time_base = AVRational{1, OutputRate};
        if (avcodec_open2(FAudio.get(), audioCodec, nullptr) < 0)
            return Fail(EINVAL);
        FAudioStream = avformat_new_stream(FOut.get(), nullptr);
        if (!FAudioStream)
            return Fail(ENOMEM);
        avcodec_parameters_from_context(FAudioStream->codecpar, FAudio.get());
        FAudioStream->time_base = FAudio->time_base;
        FSound = mpeg::NewFrame();
    }
    FPicture = mpeg::NewFrame();
    if (!FPicture || (FAudio && !FSound))
        return Fail(ENOMEM);
    FPicture->format = FVideo->pix_fmt;
    FPicture->width = FVideo->width;
    FPicture->height = FVideo->height;
    if (av_frame_get_buffer(FPicture.get(), 0) < 0)
        return Fail(ENOMEM);
    if (avformat_write_header(FOut.get(), nullptr) < 0)
        return Fail(EIO);
    FFile.Commit();
    // Set only once the header is written, because Finish may write a trailer only after a
    // successful header.
    FOpen = true;
    return true;
}

bool UncompressedEncoder::Write(IUnknown* mediaObject)
{
    if (FError)
        return false;
    if (FFile.SpaceLow())
    {
        // The disk is about to be full: end the file while its end still fits.
        Finish();
        return Fail(ENOSPC);
    }
    if (FClosed || !mediaObject)
        return true;
    ComPtr<IQELUncompressedVideoFrame> frame;
    ComPtr<IQELAudioData> audio;
    if (SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&frame))))
        return WriteVideo(frame);
    if (SUCCEEDED(mediaObject->QueryInterface(IID_PPV_ARGS(&audio))))
        return !FOpen || !FAudio || WriteAudio(audio); // sound before the first picture is dropped
    return true;
}

// Only notes the pause; the shift is worked out in WriteVideo, which needs the time stamp of the
// next picture.
void UncompressedEncoder::MarkDiscontinuity()
{
    FGap = true;
}

// Takes packets until the encoder wants more input (EAGAIN) or is fully flushed (EOF); both count
// as success. One call may yield no packet, since the video encoder holds pictures back for
// B-frames.
bool UncompressedEncoder::Drain(AVCodecContext* codec, AVStream* stream)
{
    const mpeg::PacketPtr packet = mpeg::NewPacket();
    if (!packet)
        return Fail(ENOMEM);
    int result = 0;
    while ((result = avcodec_receive_packet(codec, packet.get())) >= 0)
    {
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(FOut.get(), packet.get()) < 0 || FFile.Failed())
            return Fail(EIO);
        FFile.Commit();
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF || Fail(EIO);
}

bool UncompressedEncoder::WriteVideo(IQELUncompressedVideoFrame* frame)
{
    PictureRef picture;
    if (!FramePicture(frame, picture))
        return true; // a frame that cannot be read is skipped
    // The first picture fixes the size of the video; later ones of another size are scaled to it.
    if (!FOpen && !OpenStreams(picture.Width, picture.Height))
        return false;
    double stamp = 0.0;
    frame->get_TimeStamp(&stamp);
    const double frameMs = 1000.0 / FSettings.FrameRate;
    if (FFirstStamp < 0)
        FFirstStamp = stamp;
    if (FGap)
    {
        // Continue one frame after the last picture written.
        FStampOffset = stamp - FFirstStamp - static_cast<double>(FNextVideoPts) * frameMs;
        FGap = false;
    }
    int64_t pts = std::llround((stamp - FFirstStamp - FStampOffset) / frameMs);
    // The encoder needs rising time stamps. Stamps of 0 and 15 ms both round to picture 0, so the
    // second is raised to 1.
    if (pts < FNextVideoPts)
        pts = FNextVideoPts;
    // The encoder may still refer to the buffer of an earlier picture; this gives a fresh one in
    // that case, so that the new pixels don't overwrite it.
    if (av_frame_make_writable(FPicture.get()) < 0)
        return Fail(ENOMEM);
    if (!FScaler.Convert(picture, FPicture->data, FPicture->linesize, FPicture->width, FPicture->height,
                         AV_PIX_FMT_YUV420P))
        return Fail(EINVAL);
    FPicture->pts = pts;
    FNextVideoPts = pts + 1;
    if (avcodec_send_frame(FVideo.get(), FPicture.get()) < 0)
        return Fail(EIO);
    return Drain(FVideo.get(), FVideoStream);
}

bool UncompressedEncoder::WriteAudio(IQELAudioData* audio)
{
    BYTE* buffer = nullptr;
    LONG size = 0;
    audio->get_Buffer(&buffer);
    audio->get_BufferSize(&size);
    // The buffer starts with a QELWaveFormat and the samples follow, so anything no longer than
    // that holds no sound.
    if (!buffer || size <= static_cast<LONG>(sizeof(QELWaveFormat)))
        return true;
    QELWaveFormat wave{};
    std::memcpy(&wave, buffer, sizeof wave);
    if (wave.wFormatTag != 1 || wave.wBitsPerSample != 16 || wave.nChannels < 1 || wave.nChannels > 8 ||
        wave.nSamplesPerSec < 8000 || wave.nSamplesPerSec > 192000)
        return true; // only 16-bit PCM is taken
    const int inRate = static_cast<int>(wave.nSamplesPerSec);
    const int inChannels = wave.nChannels;
    // Kept between calls because it carries samples over from one block to the next; rebuilt only
    // when the input rate or channel count changes.
    if (!FResampler || FResamplerRate != inRate || FResamplerChannels != inChannels)
    {
        AVChannelLayout inLayout{}, outLayout{};
        av_channel_layout_default(&inLayout, inChannels);
        av_channel_layout_default(&outLayout, 2);
        SwrContext* resampler = nullptr;
        const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, OutputRate, &inLayout,
                                             AV_SAMPLE_FMT_S16, inRate, 0, nullptr);
        FResampler.reset(resampler);
        if (made < 0 || swr_init(FResampler.get()) < 0)
            return Fail(EINVAL);
        FResamplerRate = inRate;
        FResamplerChannels = inChannels;
    }
    const int inSamples = static_cast<int>((static_cast<std::size_t>(size) - sizeof wave) / (2u * inChannels));
    // An upper bound that includes samples still held in the resampler; the real count per channel
    // is what swr_convert returns.
    const int maxOut = swr_get_out_samples(FResampler.get(), inSamples);
    std::vector<int16_t> out(static_cast<std::size_t>(std::max(maxOut, 0)) * 2);
    uint8_t* outData[1] = {reinterpret_cast<uint8_t*>(out.data())};
    const uint8_t* inData[1] = {buffer + sizeof wave};
    const int got = swr_convert(FResampler.get(), outData, maxOut, inData, inSamples);
    if (got < 0)
        return Fail(EINVAL);
    FPending.insert(FPending.end(), out.begin(), out.begin() + got * 2);
    const int frameSize = FAudio->frame_size;
    // The encoder takes whole frames only. With 1152 samples a frame, 4800 new samples per channel
    // make four frames and leave 192 in FPending for the next call.
    while (FPending.size() >= static_cast<std::size_t>(frameSize) * 2)
    {
        // The fields are set again each round because av_frame_unref below clears them along with
        // the buffer.
        FSound->nb_samples = frameSize;
        FSound->format = AV_SAMPLE_FMT_S16;
        FSound->sample_rate = OutputRate;
        av_channel_layout_copy(&FSound->ch_layout, &FAudio->ch_layout);
        if (av_frame_get_buffer(FSound.get(), 0) < 0)
            return Fail(ENOMEM);
        std::memcpy(FSound->data[0], FPending.data(), static_cast<std::size_t>(frameSize) * 4);
        FPending.erase(FPending.begin(), FPending.begin() + frameSize * 2);
        // Sound is timed by counting samples, not by the stamps of the input: 0, 1152, 2304 and so
        // on in units of 1/48000 s.
        FSound->pts = FAudioSamples;
        FAudioSamples += frameSize;
        const int sent = avcodec_send_frame(FAudio.get(), FSound.get());
        av_frame_unref(FSound.get());
        if (sent < 0)
            return Fail(EIO);
        if (!Drain(FAudio.get(), FAudioStream))
            return false;
    }
    return true;
}

void UncompressedEncoder::Close()
{
    if (FClosed)
        return;
    // Makes a second call, such as the destructor's, do nothing, and keeps Write away from the
    // objects Release frees.
    FClosed = true;
    Finish();
    Release();
    FFile.Close();
}

// Called from Close and from Write when space runs low; FFinished lets the flush and the trailer
// happen once. Does nothing if no picture opened the streams.
void UncompressedEncoder::Finish()
{
    if (FOpen && !FError && !FFinished)
    {
        FFinished = true;
        // A null frame tells the encoder that no more input comes, so Drain gets the pictures it
        // was still holding.
        avcodec_send_frame(FVideo.get(), nullptr);
        Drain(FVideo.get(), FVideoStream);
        if (FAudio && !FError)
        {
            avcodec_send_frame(FAudio.get(), nullptr);
            Drain(FAudio.get(), FAudioStream);
        }
        if (!FError)
        {
            av_write_trailer(FOut.get());
            FFile.Commit();
        }
    }
}

void UncompressedEncoder::Release()
{
    FPicture.reset();
    FSound.reset();
    FVideo.reset();
    FAudio.reset();
    FResampler.reset();
    // Both streams belong to FOut and go with it. FOut itself has to go before Close closes FFile,
    // whose I/O context it uses.
    FVideoStream = FAudioStream = nullptr;
    FOut.reset();
}
} // namespace media

/*
 * Turns compressed packets, or frames that arrive as COM objects, into tightly packed BGRA
 * pictures with a display shape and a time in milliseconds. Both ways describe their source as a
 * PictureRef and meet in ToBgra, which sizes the buffer and runs the scaler. Open must succeed
 * before Decode can give a picture.
 */
#include "media/player/PictureDecoder.h"

#include "media/core/QELOstrel3.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/rational.h>
}

namespace media
{
// Starts from nothing each time, so calling it again on the same stream also drops the pictures
// held back, as seeking needs.
bool PictureDecoder::Open(const AVCodecParameters* parameters)
{
    Close();
    const AVCodec* codec = parameters ? avcodec_find_decoder(parameters->codec_id) : nullptr;
    if (!codec)
        return false;
    FCodec.reset(avcodec_alloc_context3(codec));
    FFrame = mpeg::NewFrame();
    if (!FCodec || !FFrame || avcodec_parameters_to_context(FCodec.get(), parameters) < 0 ||
        avcodec_open2(FCodec.get(), codec, nullptr) < 0)
    {
        Close();
        return false;
    }
    return true;
}

void PictureDecoder::Close()
{
    FCodec.reset();
    FFrame.reset();
}

// A null packet drains the decoder, which then takes no further packets until Open is called
// again.
bool PictureDecoder::Decode(const AVPacket* packet, double msPerTick, BgraPicture& picture)
{
    if (!FCodec || avcodec_send_packet(FCodec.get(), packet) < 0)
        return false;
    bool got = false;
    // One packet may yield no picture, because codecs hold some back for reordering, or several;
    // picture then keeps the last one converted.
    while (avcodec_receive_frame(FCodec.get(), FFrame.get()) >= 0)
    {
        PictureRef source;
        source.Width = FFrame->width;
        source.Height = FFrame->height;
        source.Format = static_cast<AVPixelFormat>(FFrame->format);
        for (int i = 0; i < 4; ++i)
        {
            // These pointers borrow the frame's memory, so the frame may be released only after
            // ToBgra has copied from it.
            source.Data[i] = FFrame->data[i];
            source.Stride[i] = FFrame->linesize[i];
        }
        AVRational sar = FFrame->sample_aspect_ratio.num > 0 ? FFrame->sample_aspect_ratio : AVRational{1, 1};
        AVRational dar{};
        av_reduce(&dar.num, &dar.den, static_cast<int64_t>(FFrame->width) * sar.num,
                  static_cast<int64_t>(FFrame->height) * sar.den, 1 << 16);
        if (ToBgra(source, dar.num, dar.den, picture))
        {
            const int64_t stamp = FFrame->best_effort_timestamp;
            // With a time base of 1/90000 s, stamp 180000 becomes 2000 ms. The file's start time
            // is still included; the caller subtracts it.
            picture.TimeStamp = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * msPerTick : 0.0;
            got = true;
        }
        av_frame_unref(FFrame.get());
    }
    return got;
}

bool PictureDecoder::Convert(IQELUncompressedVideoFrame* frame, BgraPicture& picture)
{
    PictureRef source;
    if (!FramePicture(frame, source))
        return false;
    LONG ax = 0, ay = 0;
    frame->get_AspectRatioX(&ax);
    frame->get_AspectRatioY(&ay);
    double stamp = 0.0;
    frame->get_TimeStamp(&stamp);
    // A frame without a positive aspect ratio takes its own size as its shape, which means square
    // pixels.
    if (!ToBgra(source, ax > 0 ? ax : source.Width, ay > 0 ? ay : source.Height, picture))
        return false;
    picture.TimeStamp = stamp;
    return true;
}

// picture is changed before the conversion can fail, so its content counts only when this returns
// true.
bool PictureDecoder::ToBgra(const PictureRef& source, int aspectX, int aspectY, BgraPicture& picture)
{
    if (source.Width <= 0 || source.Height <= 0)
        return false;
    picture.Width = source.Width;
    picture.Height = source.Height;
    picture.AspectX = aspectX > 0 ? aspectX : source.Width;
    picture.AspectY = aspectY > 0 ? aspectY : source.Height;
    // Widened to size_t before multiplying, so large sizes do not overflow int. Rows follow each
    // other without padding: 720x576 takes 1658880 bytes.
    picture.Pixels.resize(static_cast<std::size_t>(source.Width) * source.Height * 4);
    BYTE* data[4] = {picture.Pixels.data(), nullptr, nullptr, nullptr};
    const int stride[4] = {source.Width * 4, 0, 0, 0};
    if (!FScaler.Convert(source, data, stride, source.Width, source.Height, AV_PIX_FMT_BGRA))
        return false;
    // A conversion from a format without a fourth byte writes opaque pixels; a BGRA frame is
    // copied with its own, which says nothing here: made opaque. Every picture shown goes this way.
    if (source.Format == AV_PIX_FMT_BGRA)
    {
        BYTE* const pixels = picture.Pixels.data();
        const std::size_t size = picture.Pixels.size();
        // The fourth byte of each pixel is its alpha: indexes 3, 7, 11 and so on.
        for (std::size_t i = 3; i < size; i += 4)
            pixels[i] = 255;
    }
    return true;
}
} // namespace media

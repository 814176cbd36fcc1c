// The sequence-header reader on hand-made headers, on broken input and on what FFmpeg's own
// MPEG-2 encoder writes.
#include <gtest/gtest.h>

#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "mpeg/FfmpegHandles.h"
#include "mpeg/SequenceHeader.h"

namespace
{
// A sequence header of the given size and codes, behind some bytes that are not one.
std::vector<uint8_t> Header(int width, int height, int aspect, int rate)
{
    // The five bytes before the wanted header put its start code at offset 5 and make a reader
    // pass over another 00 00 01 prefix first.
    std::vector<uint8_t> bytes = {0x47, 0x00, 0x00, 0x01, 0xB5}; // an extension start code first
    bytes.insert(bytes.end(), {0x00, 0x00, 0x01, 0xB3});
    bytes.push_back(static_cast<uint8_t>(width >> 4));
    // Width and height take 12 bits each and share this middle byte: 720 x 576 is 0x2D0 and 0x240,
    // written as 2D 02 40. Either value above 4095 would not fit.
    bytes.push_back(static_cast<uint8_t>(((width & 0x0F) << 4) | (height >> 8)));
    bytes.push_back(static_cast<uint8_t>(height & 0xFF));
    bytes.push_back(static_cast<uint8_t>((aspect << 4) | rate));
    // Only 16 of the 18 bits of the bit rate follow, so neither it nor the buffer size can be
    // read. The whole array is 15 bytes long.
    bytes.insert(bytes.end(), {0xFF, 0xFF});
    return bytes;
}
} // namespace

TEST(SequenceHeader, SizeAspectAndRateCodes)
{
    struct Case
    {
        int Aspect, Rate;
        int AspectX, AspectY;
        double FrameRate;
    };
    // Aspect code 1 yields the picture size unreduced, 720:576 and not 5:4. Codes without a
    // meaning yield zeros, yet the header itself still counts as found.
    const Case cases[] = {
        {2, 3, 4, 3, 25.0},               // 4:3, PAL
        {3, 4, 16, 9, 30000.0 / 1001},    // 16:9, NTSC
        {4, 8, 221, 100, 60.0},           // 2.21:1, 60
        {1, 1, 720, 576, 24000.0 / 1001}, // square pixels: the picture's own shape; film
        {0, 0, 0, 0, 0.0},                // forbidden codes
        {5, 9, 0, 0, 0.0},                // reserved codes
    };
    for (const Case& c : cases)
    {
        const auto bytes = Header(720, 576, c.Aspect, c.Rate);
        const auto header = mpeg::ReadSequenceHeader(bytes.data(), bytes.size());
        ASSERT_TRUE(header) << c.Aspect << "/" << c.Rate;
        EXPECT_EQ(header->Width, 720);
        EXPECT_EQ(header->Height, 576);
        EXPECT_EQ(header->AspectX, c.AspectX) << c.Aspect;
        EXPECT_EQ(header->AspectY, c.AspectY) << c.Aspect;
        EXPECT_DOUBLE_EQ(header->FrameRate, c.FrameRate) << c.Rate;
        EXPECT_EQ(header->BitRate, 0) << "the data ends before the bit rate";
        EXPECT_EQ(header->VbvBufferBits, 0) << "the data ends before the buffer size";
    }
    // The largest 12-bit width beside the smallest height makes the shared byte 0xF0, so swapped
    // or leaking halves would show up.
    const auto wide = Header(4095, 1, 2, 3);
    ASSERT_TRUE(mpeg::ReadSequenceHeader(wide.data(), wide.size()));
    EXPECT_EQ(mpeg::ReadSequenceHeader(wide.data(), wide.size())->Width, 4095);
}

TEST(SequenceHeader, ShortOrGarbageInputHasNone)
{
    const auto whole = Header(720, 576, 2, 3);
    // The result points at the first zero of the start code, not at the fields behind it.
    EXPECT_EQ(mpeg::FindSequenceHeader(whole.data(), whole.size()), whole.data() + 5);
    // Cut anywhere before the rate byte: no header, and nothing read past the end.
    for (std::size_t size = 0; size < 13; ++size)
    {
        // A copy of exactly this size, not just a smaller length passed with the whole array, lets
        // a memory checker notice a read past the cut.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_FALSE(mpeg::ReadSequenceHeader(cut.data(), cut.size())) << size;
    }
    // Thirteen bytes are the least that works: 5 in front, 4 of start code, 3 of size and 1 of
    // codes.
    EXPECT_TRUE(mpeg::ReadSequenceHeader(whole.data(), 13));
    EXPECT_FALSE(mpeg::ReadSequenceHeader(nullptr, 0));
    EXPECT_EQ(mpeg::FindSequenceHeader(nullptr, 0), nullptr);

    // A well-formed header with a width of zero is refused as well.
    const auto zero = Header(0, 576, 2, 3);
    EXPECT_FALSE(mpeg::ReadSequenceHeader(zero.data(), zero.size()));
    std::vector<uint8_t> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>((i * 7919) >> 3); // never 00 00 01 B3
    EXPECT_FALSE(mpeg::ReadSequenceHeader(garbage.data(), garbage.size()));
}

TEST(SequenceHeader, ReadsWhatFfmpegsEncoderWrites)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    ASSERT_NE(codec, nullptr);
    mpeg::CodecContextPtr context(avcodec_alloc_context3(codec));
    ASSERT_TRUE(context);
    context->width = 352;
    context->height = 288;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1001, 30000};
    context->framerate = AVRational{30000, 1001};
    // 352 * 16 to 288 * 11 is 5632:3168, which reduces to the 16:9 expected below.
    context->sample_aspect_ratio = AVRational{16, 11}; // a 16:9 picture
    context->thread_count = 1;
    context->bit_rate = 2000000;
    // The header is expected to carry this peak, not the average above. It is stored in units of
    // 400 bit/s, so 3000000 becomes 7500 without rounding.
    context->rc_max_rate = 3000000;
    // A whole number of 16384-bit units, so the size reads back exactly.
    context->rc_buffer_size = 100 * 16384;
    ASSERT_GE(avcodec_open2(context.get(), codec, nullptr), 0);
    const mpeg::FramePtr frame = mpeg::NewFrame();
    ASSERT_TRUE(frame);
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 352;
    frame->height = 288;
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // Chroma planes are half as wide and high in 4:2:0. Filling goes row by row because linesize
    // may be larger than the visible width.
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane ? 144 : 288); ++y)
            std::fill_n(frame->data[plane] + y * frame->linesize[plane], plane ? 176 : 352, uint8_t{128});
    frame->pts = 0;
    ASSERT_GE(avcodec_send_frame(context.get(), frame.get()), 0);
    // A null frame starts draining; without it the encoder could hold the single picture back and
    // the receive call would give no packet.
    ASSERT_GE(avcodec_send_frame(context.get(), nullptr), 0);
    const mpeg::PacketPtr packet = mpeg::NewPacket();
    ASSERT_TRUE(packet);
    ASSERT_GE(avcodec_receive_packet(context.get(), packet.get()), 0);

    const auto header = mpeg::ReadSequenceHeader(packet->data, static_cast<std::size_t>(packet->size));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, 352);
    EXPECT_EQ(header->Height, 288);
    EXPECT_EQ(header->AspectX, 16);
    EXPECT_EQ(header->AspectY, 9);
    EXPECT_DOUBLE_EQ(header->FrameRate, 30000.0 / 1001);
    EXPECT_EQ(header->BitRate, 3000000) << "an MPEG-2 stream's highest rate";
    EXPECT_EQ(header->VbvBufferBits, 100 * 16384);

    // An MPEG-1 stream of variable rate says so with all ones.
    std::vector<uint8_t> variable(packet->data, packet->data + packet->size);
    // Behind the 4-byte start code come 3 bytes of size and 1 of codes, so the 18-bit rate fills
    // these two bytes and the top two bits of the next. The OR keeps that byte's other bits. The
    // offsets need the packet to begin with the sequence header.
    variable[4 + 4] = 0xFF;
    variable[4 + 5] = 0xFF;
    variable[4 + 6] |= 0xC0;
    EXPECT_EQ(mpeg::ReadSequenceHeader(variable.data(), variable.size())->BitRate, 0);
}

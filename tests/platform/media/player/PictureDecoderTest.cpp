// The decoder's conversion of uncompressed frames: every picture it gives is opaque BGRA, whatever
// the frame's fourth byte said, with the frame's colours.

#include "media/player/PictureDecoder.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELOstrel3.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
struct FrameCase
{
    const char* Name;
    LONG ColorSpace;
    // Fills the planes of a 16 x 8 frame with one colour.
    void (*Fill)(IQELUncompressedVideoFrame* frame);
    std::uint8_t B, G, R; // what the picture shows, within 2
};

void FillPlane(IQELUncompressedVideoFrame* frame, LONG plane, int rows, int value)
{
    BYTE* data = nullptr;
    LONG stride = 0;
    ASSERT_TRUE(SUCCEEDED(frame->get_Plane(plane, &data)) && data);
    ASSERT_TRUE(SUCCEEDED(frame->get_Stride(plane, &stride)));
    std::memset(data, value, static_cast<std::size_t>(stride) * rows);
}

TEST(PictureDecoder, UncompressedFramesBecomeOpaquePicturesOfTheirColours)
{
    const FrameCase Cases[] = {
        // Y 235 with neutral chroma: white.
        {"YV12", QEL_CS_YV12,
         [](IQELUncompressedVideoFrame* f) {
             FillPlane(f, 0, 8, 235);
             FillPlane(f, 1, 4, 128);
             FillPlane(f, 2, 4, 128);
         },
         255, 255, 255},
        // B 10, G 20, R 30 with a fourth byte of 0, as a grabber may leave it.
        {"BGRA with a clear fourth byte", QEL_CS_BGRA,
         [](IQELUncompressedVideoFrame* f) {
             BYTE* data = nullptr;
             LONG stride = 0;
             f->get_Plane(0, &data);
             f->get_Stride(0, &stride);
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 16; ++x)
                 {
                     BYTE* p = data + static_cast<std::ptrdiff_t>(y) * stride + x * 4;
                     p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 0;
                 }
         },
         10, 20, 30},
    };
    for (const FrameCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        ComPtr<IQELUncompressedVideoFrame> frame = media::NewVideoFrame(16, 8, C.ColorSpace);
        ASSERT_TRUE(frame);
        C.Fill(frame.Get());
        media::PictureDecoder decoder;
        media::BgraPicture picture;
        ASSERT_TRUE(decoder.Convert(frame.Get(), picture));
        ASSERT_EQ(picture.Pixels.size(), 16u * 8u * 4u);
        int wrong = 0;
        for (std::size_t i = 0; i < picture.Pixels.size(); i += 4)
            wrong += picture.Pixels[i + 3] != 255 || std::abs(picture.Pixels[i] - C.B) > 2 ||
                     std::abs(picture.Pixels[i + 1] - C.G) > 2 || std::abs(picture.Pixels[i + 2] - C.R) > 2;
        EXPECT_EQ(wrong, 0) << "first pixel " << int(picture.Pixels[0]) << "," << int(picture.Pixels[1]) << ","
                            << int(picture.Pixels[2]) << "," << int(picture.Pixels[3]);
    }
}
} // namespace

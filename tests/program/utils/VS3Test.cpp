/*
 * Checks the conversions between bitmaps, safe arrays, byte arrays, JPEG and PNG data and media
 * frames, along with silent audio, time stamps, an image transform and disc size estimates.
 * Bitmaps are addressed from the top line, while most of the raw buffers start with the bottom
 * line, so many tests mark the top-left pixel and look for it where the row order puts it. The
 * picture tests share a fixture that keeps COM initialized around each test; their COM pointers
 * are locals and are released before it is shut down. The disc estimates are plain arithmetic and
 * run without it.
 */
#include "utils/VS3.h"
#include "utils/QELUTILSPictures.h"

#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/core/QELOstrel3.h"
#include "media/image/IImageTransform3.h"
#include "vcl/TBitmap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// The members follow the byte order of a pixel in memory; the fourth byte, alpha, is left out and
// checked separately.
struct Pixel
{
    BYTE b, g, r;
};

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }

    // A bitmap of one colour with another colour in its top-left pixel.
    static std::unique_ptr<TBitmap> MarkedBitmap(int width, int height, Pixel fill, Pixel corner)
    {
        auto bitmap = std::make_unique<TBitmap>(width, height);
        for (int y = 0; y < height; ++y)
        {
            auto* row = static_cast<BYTE*>(bitmap->ScanLine(y));
            for (int x = 0; x < width; ++x)
            {
                const Pixel p = x == 0 && y == 0 ? corner : fill;
                row[x * 4] = p.b;
                row[x * 4 + 1] = p.g;
                row[x * 4 + 2] = p.r;
                // Alpha is written as 0 so that a conversion that fills it with 255 can be told
                // from one that keeps it.
                row[x * 4 + 3] = 0;
            }
        }
        return bitmap;
    }
    static Pixel At(TBitmap* bitmap, int x, int y)
    {
        // ScanLine counts from the top whatever the memory order, so y = 0 is the top line in
        // every bitmap checked here.
        auto* row = static_cast<BYTE*>(bitmap->ScanLine(y));
        return Pixel{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
    static void ExpectPixel(const Pixel& actual, const Pixel& expected, int tolerance = 0)
    {
        EXPECT_NEAR(actual.b, expected.b, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.r, expected.r, tolerance);
    }
    // Gives an empty pointer when the object is null or not a video frame. The result holds a
    // reference of its own. Where it is only a temporary, a buffer address taken through it stays
    // usable because the caller's own pointer keeps the frame alive.
    static ComPtr<IQELUncompressedVideoFrame> Frame(IUnknown* object)
    {
        ComPtr<IQELUncompressedVideoFrame> frame;
        if (object)
            object->QueryInterface(IID_PPV_ARGS(&frame));
        return frame;
    }

    // The three channels differ in both colours, so swapped blue and red would fail the
    // comparison.
    const Pixel grey{100, 120, 140};
    const Pixel mark{10, 200, 30};
};

TEST_F(PictureTest, PictureArrayLayout)
{
    SAFEARRAY* array = QELUTILS::CreateImageSafeArray(3, 2);
    ASSERT_NE(array, nullptr);
    LONG width = 0, height = 0;
    EXPECT_TRUE(QELUTILS::GetImageSize(array, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    SafeArrayDestroy(array);

    // The top-left pixel of a bottom-up picture starts at byte 4 * width * (height - 1).
    auto bitmap = MarkedBitmap(3, 2, grey, mark);
    array = QELUTILS::BitmapToSafeArray(bitmap.get());
    ASSERT_NE(array, nullptr);
    BYTE* data = nullptr;
    ASSERT_TRUE(SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void**>(&data))));
    // For 3 x 2 pixels the top line starts at 4 * 3 * (2 - 1) = 12, and the marked pixel is its
    // first.
    EXPECT_EQ(data[12], mark.b);
    EXPECT_EQ(data[13], mark.g);
    EXPECT_EQ(data[14], mark.r);
    EXPECT_EQ(data[0], grey.b);
    data[0] = 1; // bottom-left pixel
    // The access has to end before the array is destroyed, because SafeArrayDestroy refuses a
    // locked array.
    SafeArrayUnaccessData(array);
    auto back = QELUTILS::SafeArrayToBitmap(array);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    ExpectPixel(At(back.get(), 0, 0), mark);
    // The byte changed at offset 0 comes back as the blue of the lower line, which proves the row
    // order in the other direction.
    EXPECT_EQ(At(back.get(), 0, 1).b, 1);
    SafeArrayDestroy(array);

    // A one-element dimension leaves the caller's value.
    array = QELUTILS::CreateImageSafeArray(1, 5);
    // 77 is a value the array cannot supply. GetImageSize returns true yet leaves it alone, so a
    // caller has to preset its sizes before the call.
    width = 77;
    EXPECT_TRUE(QELUTILS::GetImageSize(array, width, height));
    EXPECT_EQ(width, 77);
    EXPECT_EQ(height, 5);
    auto narrow = QELUTILS::SafeArrayToBitmap(array);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->Width(), 1);
    SafeArrayDestroy(array);

    EXPECT_FALSE(QELUTILS::GetImageSize(nullptr, width, height));
    // An array of two channels does not hold the pixels its size would ask for.
    SAFEARRAYBOUND bounds[3] = {{2, 0}, {4, 0}, {4, 0}};
    array = SafeArrayCreate(VT_UI1, 3, bounds);
    EXPECT_FALSE(QELUTILS::SafeArrayToBitmap(array));
    SafeArrayDestroy(array);
}

TEST_F(PictureTest, BitmapFrameRoundTrip)
{
    auto bitmap = MarkedBitmap(5, 4, grey, mark);
    ComPtr<IUnknown> frame;
    ASSERT_TRUE(VS3::BitmapToVideoData(bitmap.get(), &frame, true, false));
    auto video = Frame(frame);
    ASSERT_TRUE(video);
    LONG space = 0, width = 0, stride = 0;
    video->get_ColorSpace(&space);
    video->get_Width(&width);
    video->get_Stride(0, &stride);
    EXPECT_EQ(space, VS3::ColorSpaceBGRABottomUp);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(stride, 20);
    BYTE* buffer = nullptr;
    video->get_Buffer(&buffer);
    // Alpha is the fourth byte of each pixel. The bitmap had 0 there, so 255 shows that the frame
    // was made opaque because the last argument was false.
    for (int i = 3; i < 5 * 4 * 4; i += 4)
        ASSERT_EQ(buffer[i], 255) << i;

    std::unique_ptr<TBitmap> back;
    ASSERT_TRUE(VS3::VideoDataToBitmap(frame, back));
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 4);
    ExpectPixel(At(back.get(), 0, 0), mark);
    ExpectPixel(At(back.get(), 4, 3), grey);

    // Kept alpha stays as the bitmap had it.
    ComPtr<IUnknown> withAlpha;
    ASSERT_TRUE(VS3::BitmapToVideoData(bitmap.get(), &withAlpha, true, true));
    auto pixels = QELUTILS::BitmapToByteArray(bitmap.get());
    Frame(withAlpha)->get_Buffer(&buffer);
    // With alpha kept, the frame must match the bitmap's byte array in all 80 bytes, which also
    // ties the row order of the two conversions together.
    EXPECT_EQ(std::memcmp(buffer, pixels.get(), 5 * 4 * 4), 0);

    // A bitmap without a size gives no frame.
    EXPECT_FALSE(VS3::BitmapToVideoData(std::make_unique<TBitmap>().get(), &frame, true, false));
}

TEST_F(PictureTest, ByteArraysAndTopDownFrames)
{
    ComPtr<IUnknown> empty;
    // Null pixel data is allowed and still gives a frame with a full buffer, 6 * 4 * 2 = 48 bytes.
    // A width of zero is refused.
    ASSERT_TRUE(VS3::ByteArrayToVideoData(nullptr, 6, 2, &empty, true));
    LONG size = 0;
    Frame(empty)->get_BufferSize(&size);
    EXPECT_EQ(size, 6 * 4 * 2);
    EXPECT_FALSE(VS3::ByteArrayToVideoData(nullptr, 0, 2, &empty, true));

    // A top-down frame: the first row in memory is the top line.
    std::vector<BYTE> rows(2 * 4 * 3, 0);
    rows[0] = 9; // top-left blue
    ComPtr<IUnknown> topDown;
    // The last argument gives the row order of the data: false marks the frame as top-down, which
    // shows in its colour space.
    ASSERT_TRUE(VS3::ByteArrayToVideoData(rows.data(), 2, 3, &topDown, false));
    LONG space = 0;
    Frame(topDown)->get_ColorSpace(&space);
    EXPECT_EQ(space, VS3::ColorSpaceBGRA);

    ComPtr<IUnknown> copy;
    BYTE* pixels = nullptr;
    LONG width = 0, height = 0;
    // The pixel address is not freed here, and the copy is held for as long as it is read.
    ASSERT_TRUE(VS3::VideoDataToByteArray(topDown, &copy, &pixels, &width, &height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    // Bottom-up now: the top line is the last row.
    EXPECT_EQ(pixels[4 * 2 * 2], 9);
    EXPECT_EQ(pixels[0], 0);

    std::unique_ptr<TBitmap> bitmap;
    ASSERT_TRUE(VS3::VideoDataToBitmap(topDown, bitmap));
    // The same frame as a bitmap keeps its top line on top, so the row order is taken from the
    // frame and not assumed.
    EXPECT_EQ(At(bitmap.get(), 0, 0).b, 9);

    // Not a video frame.
    ComPtr<IUnknown> audio;
    // Audio data is a valid media object without pixels, so the conversion has to fail on its type
    // and not on a null pointer.
    ASSERT_TRUE(VS3::CreateAudioData(8000, 8, 1, 10, &audio));
    EXPECT_FALSE(VS3::VideoDataToByteArray(audio, &copy, &pixels, &width, &height));
}

TEST_F(PictureTest, FrameFilledWithColour)
{
    ComPtr<IUnknown> frame;
    ASSERT_TRUE(VS3::CreateVideoData(4, 2, 4, 2, &frame));
    ComPtr<IUnknown> filled;
    // clRed holds red in its low byte, while the frame stores blue first, so the fill has to move
    // red to the third byte. Alpha comes out as 0.
    ASSERT_TRUE(VS3::FillMediaDataByColor(clRed, frame, &filled));
    BYTE* buffer = nullptr;
    LONG size = 0;
    Frame(filled)->get_Buffer(&buffer);
    Frame(filled)->get_BufferSize(&size);
    ASSERT_EQ(size, 4 * 4 * 2);
    for (int i = 0; i < size; i += 4)
    {
        EXPECT_EQ(buffer[i], 0);
        EXPECT_EQ(buffer[i + 1], 0);
        EXPECT_EQ(buffer[i + 2], 255);
        EXPECT_EQ(buffer[i + 3], 0);
    }
}

TEST_F(PictureTest, SilentAudioAndTimes)
{
    ComPtr<IUnknown> object;
    ASSERT_TRUE(VS3::CreateAudioData(44100, 16, 2, 10.0, &object));
    ComPtr<IQELAudioData> audio;
    ASSERT_TRUE(SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&audio))));
    LONG size = 0;
    BYTE* buffer = nullptr;
    audio->get_BufferSize(&size);
    audio->get_Buffer(&buffer);
    // 10 ms at 44100 Hz are 441 samples of 4 bytes each (two channels of 16 bits), after an
    // 18-byte WAVEFORMATEX header: 1782 bytes in all.
    ASSERT_EQ(size, 18 + 4 * 441);
    // Header fields are put together from single bytes, low byte first, so reading them does not
    // depend on alignment.
    auto word = [&](int at) { return buffer[at] | buffer[at + 1] << 8; };
    auto dword = [&](int at) { return word(at) | word(at + 2) << 16; };
    // The fields in order are the PCM tag, channels, sample rate, bytes per second, bytes per
    // sample block, bits per sample and the size of extra data, here none.
    EXPECT_EQ(word(0), 1);
    EXPECT_EQ(word(2), 2);
    EXPECT_EQ(dword(4), 44100);
    EXPECT_EQ(dword(8), 4 * 44100);
    EXPECT_EQ(word(12), 4);
    EXPECT_EQ(word(14), 16);
    EXPECT_EQ(word(16), 0);
    for (int i = 18; i < size; ++i)
        ASSERT_EQ(buffer[i], 0);
    double duration = 0;
    audio->get_Duration(&duration);
    EXPECT_DOUBLE_EQ(duration, 10.0);

    // A negative duration means that the stored one stays; only the time stamp changes.
    EXPECT_TRUE(VS3::SetTimeData(object, 500.0, -1));
    double stamp = 0;
    audio->get_TimeStamp(&stamp);
    audio->get_Duration(&duration);
    EXPECT_DOUBLE_EQ(stamp, 500.0);
    EXPECT_DOUBLE_EQ(duration, 10.0);
    EXPECT_TRUE(VS3::SetTimeData(object, 600.0, 40.0));
    audio->get_Duration(&duration);
    EXPECT_DOUBLE_EQ(duration, 40.0);

    ComPtr<IUnknown> transform;
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_CQELVideoFrameTransform, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&transform))));
    // A transform is a COM object but not media data, so there is nothing to set the times on.
    EXPECT_FALSE(VS3::SetTimeData(transform, 1.0, 1.0));
}

TEST_F(PictureTest, JpegAndPngFiles)
{
    auto bitmap = MarkedBitmap(16, 8, grey, grey);
    std::size_t size = 0;
    auto jpeg = QELUTILS::BitmapToJpeg(bitmap.get(), size);
    ASSERT_TRUE(jpeg);
    ASSERT_GT(size, 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    // The size variable is used again for the PNG below, so the JPEG has to be decoded while it
    // still holds the JPEG's length.
    auto decoded = QELUTILS::JpegToBitmap(jpeg.get(), size);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 16);
    EXPECT_EQ(decoded->Height(), 8);
    // JPEG is lossy, so even a plain colour may move a little. The PNG pixels below must match
    // exactly.
    ExpectPixel(At(decoded.get(), 3, 3), grey, 6);

    auto marked = MarkedBitmap(7, 3, grey, mark);
    auto png = QELUTILS::BitmapToPNG(marked.get(), size);
    ASSERT_TRUE(png);
    auto fromPng = QELUTILS::PNGToBitmap(png.get(), size);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->Width(), 7);
    ExpectPixel(At(fromPng.get(), 0, 0), mark);
    ExpectPixel(At(fromPng.get(), 6, 2), grey);
}

TEST_F(PictureTest, DamagedPicturesGiveNothing)
{
    auto bitmap = MarkedBitmap(32, 32, grey, mark);
    std::size_t jpegSize = 0, pngSize = 0;
    auto jpeg = QELUTILS::BitmapToJpeg(bitmap.get(), jpegSize);
    auto png = QELUTILS::BitmapToPNG(bitmap.get(), pngSize);
    ASSERT_TRUE(jpeg && png);
    // Both byte sets begin with a genuine signature, so checking the first bytes is not enough to
    // refuse them. The PNG one announces a 13-byte header chunk and ends after two of those bytes.
    const BYTE garbage[] = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8};
    const BYTE pngGarbage[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 9, 9};
    EXPECT_FALSE(QELUTILS::JpegToBitmap(jpeg.get(), jpegSize / 3));
    EXPECT_FALSE(QELUTILS::JpegToBitmap(garbage, sizeof garbage));
    // Intact data of the other format must be refused too.
    EXPECT_FALSE(QELUTILS::JpegToBitmap(png.get(), pngSize));
    EXPECT_FALSE(QELUTILS::JpegToBitmap(nullptr, 0));
    EXPECT_FALSE(QELUTILS::PNGToBitmap(png.get(), pngSize / 2));
    EXPECT_FALSE(QELUTILS::PNGToBitmap(pngGarbage, sizeof pngGarbage));
    EXPECT_FALSE(QELUTILS::PNGToBitmap(jpeg.get(), jpegSize));
}

// An image transform that hands back a copy of the source.
class FakeImageTransform : public ComObjectRoot, public IImageTransform3
{
public:
    using Interfaces = InterfaceList<IImageTransform3>;
    HRESULT STDMETHODCALLTYPE SetSourceFrame(IUnknown* source, IUnknown** result) override
    {
        // The reference keeps the source alive until TransformImage copies it, so SetSourceFrame
        // has to be called first.
        FSource = source;
        *result = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TransformImage(LONG parameter1, LONG parameter2, IUnknown** frame, LONG reserved,
                                             LONG flags) override
    {
        // The call is recorded before it can fail, so failed calls are listed as well.
        Calls.push_back({parameter1, parameter2, reserved, flags});
        // A negative first parameter lets a test ask for a failure.
        if (parameter1 < 0)
            return E_FAIL;
        return VS3::VideoDataToBGRAVideoData(FSource, frame) ? S_OK : E_FAIL;
    }
    // One entry for each TransformImage call, holding the two parameters, the reserved value and
    // the flags in that order.
    std::vector<std::vector<LONG>> Calls;

private:
    ComPtr<IUnknown> FSource;
};

TEST_F(PictureTest, ImageTransformComponent)
{
    ComObject<FakeImageTransform>* transform = nullptr;
    ASSERT_TRUE(SUCCEEDED(ComObject<FakeImageTransform>::CreateInstance(&transform)));
    // Holds a reference for the whole test; the raw pointer is kept beside it only to reach Calls,
    // which the interface does not offer.
    ComPtr<IImageTransform3> holder(transform);
    ComPtr<IUnknown> source;
    ASSERT_TRUE(VS3::CreateVideoData(2, 2, 1, 1, &source));
    ComPtr<IUnknown> out;
    EXPECT_TRUE(VS3::TransformVideoData(3, 4, transform, source, &out));
    EXPECT_TRUE(out);
    ASSERT_EQ(transform->Calls.size(), 1u);
    // The caller's two numbers arrive unchanged, followed by the fixed reserved value 0 and flags
    // 257.
    EXPECT_EQ(transform->Calls[0], (std::vector<LONG>{3, 4, 0, 257}));
    // A new pointer is used so that the frame from the first call cannot be mistaken for a result
    // of the failed one.
    ComPtr<IUnknown> failed;
    EXPECT_FALSE(VS3::TransformVideoData(-1, 4, transform, source, &failed));
    EXPECT_FALSE(failed);
}

// The Blu-ray sums below use whole-number division: 980 / 184 counts as 5, so the audio takes 6 *
// 192 * 200 = 230400 bytes. The total of 364800 is then raised by the factor 1.002 to 365529.6.
TEST(DiscEstimateTest, HandComputedValues)
{
    // One second of 4,024,000 + 0 bit/s: 4,024,000 * 512 / 503 / 8 = 512,000 bytes.
    EXPECT_DOUBLE_EQ(VS3::EstimateDVDSize(4024000, 0, 0, 1000), 512000.0);
    EXPECT_DOUBLE_EQ(VS3::EstimateDVDSize(4024000, 0, 15, 1000), 512000.0 + 2048);
    // The inverse of the size above: the 2048 bytes are taken off first, then 512000 * 8 * 503 /
    // 512 gives back 4024000 bit/s.
    EXPECT_EQ(VS3::EstimateDVDVideoBitrate(512000.0 + 2048, 15, 1000, 0), 4024000);
    // A duration of zero gives a bitrate of 0 instead of a division by zero.
    EXPECT_EQ(VS3::EstimateDVDVideoBitrate(1000, 0, 0, 0), 0);
    EXPECT_EQ(VS3::EstimateBluRayVideoBitrate(1000, 1000, 0, 16, 2, 48000), 0);
    // A frame rate of zero makes the whole estimate 0, although the audio alone would take space.
    EXPECT_DOUBLE_EQ(VS3::EstimateBluRaySize(1000000, 0, 16, 2, 48000, 1000), 0.0);
    // Audio 16 bit stereo 48 kHz: A = 16*2*48000*240/8/48000 = 960; ((960+20)/184+1)*192*200 = 230400.
    // Video 1,000,000 bit/s at 25 frames: ((5000+20)/184+1)*192*25 = 28*4800 = 134400.
    EXPECT_NEAR(VS3::EstimateBluRaySize(1000000, 25, 16, 2, 48000, 1000), (230400 + 134400) * 1.002, 1e-6);
}
} // namespace

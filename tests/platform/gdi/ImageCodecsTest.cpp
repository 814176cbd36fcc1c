#include "GdiTestSupport.h"

#include "support/AllocationWatch.h"
#include "support/ScopedTestRoot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
gdi::RasterImage Gradient(int w, int h, bool alpha)
{
    gdi::RasterImage image(w, h);
    image.SetHasAlpha(alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t* p = image.Row(y) + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1)); // blue rises to the right
            p[1] = 100;
            p[2] = static_cast<std::uint8_t>(y * 255 / (h - 1)); // red rises downwards
            p[3] = alpha ? static_cast<std::uint8_t>((x + y) % 256) : 255;
        }
    return image;
}

int MaxDifference(const gdi::RasterImage& a, const gdi::RasterImage& b, int channels)
{
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int c = 0; c < channels; ++c)
                worst = std::max(worst, std::abs(int(a.Row(y)[x * 4 + c]) - int(b.Row(y)[x * 4 + c])));
    return worst;
}
} // namespace

TEST(ImageCodecs, LosslessRoundTrips)
{
    const auto opaque = Gradient(33, 17, false);
    const auto translucent = Gradient(33, 17, true);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const gdi::RasterImage* original;
        int channels;
    };
    const Case cases[] = {
        {"png", gdi::EncodePng(opaque), &opaque, 4},
        {"png alpha", gdi::EncodePng(translucent), &translucent, 4},
        {"bmp 24 bottom-up", gdi::EncodeBmp(opaque, 24, false), &opaque, 4},
        {"bmp 24 top-down", gdi::EncodeBmp(opaque, 24, true), &opaque, 4},
        {"bmp 32 bottom-up", gdi::EncodeBmp(translucent, 32, false), &translucent, 4},
        {"bmp 32 top-down", gdi::EncodeBmp(translucent, 32, true), &translucent, 4},
    };
    for (const auto& c : cases)
    {
        const auto decoded = gdi::DecodeImage(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(decoded.Width(), 33) << c.name;
        EXPECT_EQ(decoded.Height(), 17) << c.name;
        EXPECT_EQ(decoded.HasAlpha(), c.original->HasAlpha()) << c.name;
        EXPECT_EQ(MaxDifference(decoded, *c.original, c.channels), 0) << c.name;
    }
}

TEST(ImageCodecs, JpegRoundTripWithinTolerance)
{
    const auto image = Gradient(64, 48, false);
    const auto bytes = gdi::EncodeJpeg(image, 85);
    EXPECT_EQ(gdi::DetectImageFormat(bytes.data(), bytes.size()), gdi::ImageFormat::Jpeg);
    const auto decoded = gdi::DecodeJpeg(bytes.data(), bytes.size());
    ASSERT_EQ(decoded.Width(), 64);
    ASSERT_EQ(decoded.Height(), 48);
    EXPECT_LE(MaxDifference(decoded, image, 3), 12);
    EXPECT_EQ(decoded.Row(10)[40 * 4 + 3], 255);
    EXPECT_LT(gdi::EncodeJpeg(image, 20).size(), bytes.size());
}

TEST(ImageCodecs, DamagedDataIsAnErrorNotACrash)
{
    const auto image = Gradient(40, 40, true);
    const auto png = gdi::EncodePng(image);
    const auto jpeg = gdi::EncodeJpeg(image, 85);
    const auto bmp = gdi::EncodeBmp(image, 32);
    auto truncated = [](std::vector<std::uint8_t> v, size_t keep) {
        v.resize(keep);
        return v;
    };
    auto corrupted = [](std::vector<std::uint8_t> v, size_t from) {
        for (size_t i = from; i < v.size(); i += 7)
            v[i] ^= 0x5A;
        return v;
    };
    std::vector<std::uint8_t> hugeBmp = bmp;
    hugeBmp[18] = 0xFF; // width 0x7FFFxxxx: pixel data cannot be there
    hugeBmp[21] = 0x7F;
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"png truncated", truncated(png, png.size() / 2)},
        {"png header only", truncated(png, 20)},
        {"png corrupted", corrupted(png, 40)},
        {"jpeg truncated", truncated(jpeg, jpeg.size() / 2)},
        {"jpeg header only", truncated(jpeg, 30)},
        {"bmp truncated", truncated(bmp, bmp.size() - 10)},
        {"bmp huge", hugeBmp},
        {"bmp header only", truncated(bmp, 20)},
        {"garbage", std::vector<std::uint8_t>(100, 0x42)},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(gdi::DecodeImage(bytes.data(), bytes.size()), gdi::ImageCodecError) << name;
}

namespace
{
// The start of a grey JPEG of width x height: its quantisers and its frame header, progressive or
// baseline.
std::vector<std::uint8_t> GreyJpegStart(bool progressive, std::uint16_t width, std::uint16_t height)
{
    std::vector<std::uint8_t> bytes{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00}; // start, quantisers of table 0
    bytes.insert(bytes.end(), 64, 0x10);
    const std::uint8_t frame = progressive ? 0xC2 : 0xC0;
    bytes.insert(bytes.end(), {0xFF, frame, 0x00, 0x0B, 0x08});
    for (const std::uint16_t side : {height, width})
        bytes.insert(bytes.end(), {std::uint8_t(side >> 8), std::uint8_t(side & 0xFF)});
    bytes.insert(bytes.end(), {0x01, 0x01, 0x11, 0x00}); // 1 component, table 0
    return bytes;
}

// A progressive grey JPEG whose header claims width x height pixels, cut after the first byte of
// its first scan: 117 bytes.
std::vector<std::uint8_t> HugeProgressiveJpeg(std::uint16_t width, std::uint16_t height)
{
    std::vector<std::uint8_t> bytes = GreyJpegStart(true, width, height);
    const std::uint8_t rest[] = {
        0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // DC code table 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,                                     //
        0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x0F,                   // first DC scan, one byte
    };
    bytes.insert(bytes.end(), std::begin(rest), std::end(rest));
    return bytes;
}

// A baseline grey JPEG of width x height pixels whose code tables have one code each, a single 0
// bit: DC difference 0 and end of block. Each zero byte of its scan is four flat grey blocks, so
// dataBytes of (width / 8) * (height / 8) / 4 make the whole picture; fewer leave it cut short, at
// the end of the file or, with endMarker, at the end marker. 138 bytes and the data.
std::vector<std::uint8_t> FlatBaselineJpeg(std::uint16_t width, std::uint16_t height, size_t dataBytes, bool endMarker)
{
    std::vector<std::uint8_t> bytes = GreyJpegStart(false, width, height);
    for (const std::uint8_t tableClass : {0x00, 0x10}) // DC, AC: one code of one bit, for symbol 0
    {
        bytes.insert(bytes.end(), {0xFF, 0xC4, 0x00, 0x14, tableClass, 0x01});
        bytes.insert(bytes.end(), 16, 0x00);
    }
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00}); // scan
    bytes.insert(bytes.end(), dataBytes, 0x00);
    if (endMarker)
        bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// A baseline grey JPEG whose header claims 4096 x 4096 pixels (the decoded picture's cap) and that
// has no quantisation or code tables, cut after the first byte of its scan: 26 bytes.
std::vector<std::uint8_t> BaselineJpegWithoutTables()
{
    return {0xFF, 0xD8,                                                                   // start
            0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x10, 0x00, 0x10, 0x00, 0x01, 0x01, 0x11, 0x00, // frame, 1 component
            0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00};            // scan, one byte
}

// PNG's CRC-32 (reflected, polynomial 0xEDB88320) of a chunk's type and data.
std::uint32_t PngCrc(const std::uint8_t* data, size_t size)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A whole one-pixel PNG whose header (with a right checksum) claims width x height.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes = gdi::EncodePng(gdi::RasterImage(1, 1));
    PutBigEndian(bytes, 16, width);
    PutBigEndian(bytes, 20, height);
    PutBigEndian(bytes, 29, PngCrc(bytes.data() + 12, 17));
    return bytes;
}

// A whole 1-bit grey PNG of width x height black pixels, its data in stored (uncompressed) deflate
// blocks: every row it claims is in the file.
std::vector<std::uint8_t> StoredGreyPng(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> rows(static_cast<size_t>(1 + (width + 7) / 8) * height, 0);
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    for (size_t at = 0; at < rows.size(); at += 65535)
    {
        const size_t n = std::min<size_t>(65535, rows.size() - at);
        zlib.push_back(at + n == rows.size() ? 1 : 0);
        for (const unsigned v : {unsigned(n), unsigned(~n & 0xFFFF)})
        {
            zlib.push_back(static_cast<std::uint8_t>(v));
            zlib.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        zlib.insert(zlib.end(), rows.begin() + at, rows.begin() + at + n);
    }
    std::uint32_t a = 1, b = 0; // Adler-32 of the rows
    for (const std::uint8_t byte : rows)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    zlib.resize(zlib.size() + 4);
    PutBigEndian(zlib, zlib.size() - 4, b << 16 | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&png](const char* type, const std::vector<std::uint8_t>& data) {
        png.resize(png.size() + 4);
        PutBigEndian(png, png.size() - 4, static_cast<std::uint32_t>(data.size()));
        const size_t typeAt = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const std::uint32_t crc = PngCrc(png.data() + typeAt, 4 + data.size());
        png.resize(png.size() + 4);
        PutBigEndian(png, png.size() - 4, crc);
    };
    std::vector<std::uint8_t> header(13, 0);
    PutBigEndian(header, 0, width);
    PutBigEndian(header, 4, height);
    header[8] = 1; // bit depth; colour type 0, grey
    chunk("IHDR", header);
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return png;
}

// A 24-bit bitmap header claiming width x height, without its pixels.
std::vector<std::uint8_t> BmpClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes = gdi::EncodeBmp(gdi::RasterImage(1, 1), 24);
    bytes.resize(54);
    for (int i = 0; i < 4; ++i)
    {
        bytes[18 + i] = static_cast<std::uint8_t>(width >> (8 * i));
        bytes[22 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    return bytes;
}
} // namespace

// Tiny files whose headers claim huge pictures are refused before anything of the claimed size is
// allocated (with AddressSanitizer the largest block is watched; elsewhere only the refusal).
TEST(ImageCodecs, TinyFilesClaimingHugePicturesAllocateNothingOfThatSize)
{
    const std::vector<std::uint8_t> jpeg = HugeProgressiveJpeg(42761, 63257);
    const std::vector<std::uint8_t> progressive = HugeProgressiveJpeg(9488, 24080);
    const std::vector<std::uint8_t> tableless = BaselineJpegWithoutTables();
    // 139 bytes claiming 9488 x 24080 pixels (within MaxImagePixels), with one byte of data.
    const std::vector<std::uint8_t> cut = FlatBaselineJpeg(9488, 24080, 1, false);
    const std::vector<std::uint8_t> ended = FlatBaselineJpeg(9488, 24080, 1, true);
    const std::vector<std::uint8_t> endedSmall = FlatBaselineJpeg(1024, 1024, 1, true);
    const std::vector<std::uint8_t> png = PngClaiming(16384, 16384);
    const std::vector<std::uint8_t> wholePng = StoredGreyPng(8192, 2049); // 2 MiB holding every row
    const std::vector<std::uint8_t> bmp = BmpClaiming(16384, 16384);
    ASSERT_EQ(cut.size(), 139u);
    struct Case
    {
        const char* Name;
        std::function<void()> Decode;
    };
    const Case cases[] = {
        {"progressive JPEG, thumbnail scale", [&] { gdi::DecodeJpegScaled(jpeg.data(), jpeg.size(), 100, 100); }},
        {"progressive JPEG, full size", [&] { gdi::DecodeImage(jpeg.data(), jpeg.size()); }},
        {"progressive JPEG within the pixel cap, thumbnail scale",
         [&] { gdi::DecodeJpegScaled(progressive.data(), progressive.size(), 100, 100); }},
        {"baseline JPEG without its tables", [&] { gdi::DecodeImage(tableless.data(), tableless.size()); }},
        {"baseline JPEG cut short, full size", [&] { gdi::DecodeImage(cut.data(), cut.size()); }},
        {"baseline JPEG cut short, thumbnail scale", [&] { gdi::DecodeJpegScaled(cut.data(), cut.size(), 100, 100); }},
        {"baseline JPEG cut short by its end marker, full size", [&] { gdi::DecodeImage(ended.data(), ended.size()); }},
        {"baseline JPEG cut short by its end marker, thumbnail scale",
         [&] { gdi::DecodeJpegScaled(ended.data(), ended.size(), 100, 100); }},
        {"small baseline JPEG cut short by its end marker",
         [&] { gdi::DecodeImage(endedSmall.data(), endedSmall.size()); }},
        {"PNG", [&] { gdi::DecodeImage(png.data(), png.size()); }},
        {"PNG holding all its rows", [&] { gdi::DecodeImage(wholePng.data(), wholePng.size()); }},
        {"BMP", [&] { gdi::DecodeImage(bmp.data(), bmp.size()); }},
    };
    for (const Case& c : cases)
    {
        testing_support::AllocationWatch watch;
        EXPECT_THROW(c.Decode(), gdi::ImageCodecError) << c.Name;
        if (watch.Available())
        {
            EXPECT_LT(watch.LargestBlock(), 16u << 20) << c.Name;
        }
    }
    // The size checks refuse nothing real: a PNG as large as its data can make still decodes.
    const gdi::RasterImage wide(4000, 3);
    const std::vector<std::uint8_t> whole = gdi::EncodePng(wide);
    EXPECT_EQ(gdi::DecodePng(whole.data(), whole.size()).Width(), 4000);
}

// A whole picture of more than MaxDecodedPixels is refused at full size but still makes its
// thumbnail, decoded at a reduced scale; a whole one within the cap decodes at any scale.
TEST(ImageCodecs, JpegBeyondTheDecodeCapIsReadOnlyScaled)
{
    const std::vector<std::uint8_t> large = FlatBaselineJpeg(8192, 2056, 1024 * 257 / 4, true);
    EXPECT_THROW(gdi::DecodeJpeg(large.data(), large.size()), gdi::ImageCodecError);
    const gdi::RasterImage thumb = gdi::DecodeJpegScaled(large.data(), large.size(), 100, 100);
    EXPECT_EQ(thumb.Width(), 1024);
    EXPECT_EQ(thumb.Height(), 257);
    EXPECT_THROW(gdi::DecodeJpegScaled(large.data(), large.size(), 8192, 2056), gdi::ImageCodecError);

    const std::vector<std::uint8_t> frame = FlatBaselineJpeg(1920, 1088, 240 * 136 / 4, true);
    const gdi::RasterImage whole = gdi::DecodeJpeg(frame.data(), frame.size());
    ASSERT_EQ(whole.Width(), 1920);
    ASSERT_EQ(whole.Height(), 1088);
    EXPECT_EQ(whole.Row(1087)[1919 * 4], 128); // flat mid grey to the last pixel
}

TEST(ImageCodecs, OnlyRegularFilesWithinTheCapAreReadAsPictures)
{
    // (A pipe, whose open would wait, is in the thumbnail browser's tests: it needs a process to
    // fail in.)
    testing_support::ScopedTestRoot root;
    const std::string device = root.Path() + "/device.bmp";
    std::filesystem::create_symlink("/dev/null", device);
    const std::string oversized = root.Path() + "/oversized.bmp";
    std::ofstream(oversized).close();
    std::filesystem::resize_file(oversized, gdi::MaxImageFileSize + 1);
    for (const std::string& path : {device, oversized, root.Path()})
        EXPECT_THROW(gdi::ReadFileBytes(path), gdi::ImageCodecError) << path;
    const std::string picture = root.Path() + "/one.png";
    gdi::WriteFileBytes(picture, gdi::EncodePng(gdi::RasterImage(1, 1)));
    EXPECT_EQ(gdi::ReadFileBytes(picture), gdi::EncodePng(gdi::RasterImage(1, 1)));
}

TEST(ImageCodecs, ContextRendersToPngFile)
{
    testing_support::ScopedTestRoot root;
    gdi_test::Canvas c(20, 10, RGB(10, 20, 30));
    const std::string path = root.Path() + "/shot.png";
    gdi::SaveDCToPng(c.Dc, path);
    const auto back = gdi::LoadImageFile(path);
    EXPECT_EQ(back.Width(), 20);
    EXPECT_EQ(back.Height(), 10);
    EXPECT_EQ(back.Row(5)[0], 30); // B
    EXPECT_EQ(back.Row(5)[2], 10); // R
    EXPECT_THROW(gdi::LoadImageFile(root.Path() + "/missing.png"), gdi::ImageCodecError);
}

TEST(ImageCodecs, JpegDecodedAtTheSmallestScaleThatCovers)
{
    struct
    {
        int width, height, minWidth, minHeight, wantWidth, wantHeight, eighths;
    } const cases[] = {
        {1920, 1080, 40, 40, 240, 135, 1}, // 1/8
        {80, 60, 40, 40, 60, 45, 6},       // 6/8: 5/8 leaves 38 rows
        {64, 48, 100, 100, 64, 48, 8},     // never larger than the picture
        {33, 17, 1, 1, 5, 3, 1},           // sides rounded up
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto image = Gradient(c.width, c.height, false);
        const auto bytes = gdi::EncodeJpeg(image, 90);
        int w = 0, h = 0;
        ASSERT_TRUE(gdi::ReadJpegSize(bytes.data(), bytes.size(), w, h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        const auto small = gdi::DecodeJpegScaled(bytes.data(), bytes.size(), c.minWidth, c.minHeight);
        EXPECT_EQ(small.Width(), c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(small.Height(), c.wantHeight) << c.width << "x" << c.height;
        // The middle pixel has the colour of the part of the picture it stands for.
        const int sx = small.Width() / 2, sy = small.Height() / 2;
        const std::uint8_t* mid = small.Row(sy) + sx * 4;
        const int ox = static_cast<int>((sx + 0.5) * 8 / c.eighths);
        const int oy = static_cast<int>((sy + 0.5) * 8 / c.eighths);
        const std::uint8_t* orig = image.Row(oy) + ox * 4;
        EXPECT_NEAR(mid[0], orig[0], 24);
        EXPECT_NEAR(mid[2], orig[2], 24);
    }
    const std::vector<std::uint8_t> garbage(100, 0x42);
    int w = 0, h = 0;
    EXPECT_FALSE(gdi::ReadJpegSize(garbage.data(), garbage.size(), w, h));
    EXPECT_THROW(gdi::DecodeJpegScaled(garbage.data(), garbage.size(), 4, 4), gdi::ImageCodecError);
}

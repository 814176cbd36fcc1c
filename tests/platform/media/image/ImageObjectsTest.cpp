// The image file writes frames as BMP files the drawing layer (and any viewer) reads back; the
// image view keeps what the file player panel sets.
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/SafeArray.h"
#include "gdi/ImageCodecs.h"
#include "media/core/MediaObjects.h"
#include "media/core/QELOstrel3.h"
#include "media/image/CBrolig3.h"
#include "media/image/CSivran3.h"
#include "support/ScopedTestRoot.h"

#include <cstdlib>
#include <filesystem>

namespace
{
// A YUY2 picture: left half red, right half blue (BT.601, 75 %).
ComPtr<IQELUncompressedVideoFrame> RedBlueFrame(int width, int height)
{
    // The width must be even, because YUY2 stores pixels in pairs that share their colour.
    auto frame = media::NewVideoFrame(width, height, QEL_CS_YUY2, 4, 3);
    BYTE* data = nullptr;
    LONG stride = 0;
    frame->get_Buffer(&data);
    frame->get_Stride(0, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2)
        {
            // Two pixels take four bytes in the order Y, U, Y, V, hence x * 2 for the byte offset:
            // pixel 8 starts at byte 16 of its row.
            BYTE* p = data + y * stride + x * 2;
            const bool red = x < width / 2;
            // Worked through for red: Y 65, U 100, V 212 gives R = 1.164 * 49 + 1.596 * 84, about
            // 191, and B close to 0. The blue values give B about 185 and R below 0, which is
            // clipped.
            p[0] = p[2] = red ? 65 : 29;
            p[1] = red ? 100 : 212; // U
            p[3] = red ? 212 : 114; // V
        }
    return frame;
}

// Reports two results: the HRESULT says whether the call was accepted, ok whether a file was
// written. The name belongs to this helper and is freed after the call, whatever its outcome.
HRESULT Save(IBrolig3* file, IUnknown* frame, LONG format, const std::string& path, VARIANT_BOOL& ok)
{
    BSTR name = com::StringToBstr(path);
    const HRESULT hr = file->SaveImage2(frame, format, name, &ok);
    SysFreeString(name);
    return hr;
}
} // namespace

TEST(ImageFile, FrameBecomesBmpOfItsPictureAndFailuresLeaveNoFile)
{
    testing_support::ScopedTestRoot root;
    ComPtr<IBrolig3> file;
    ASSERT_EQ(ComObject<CBrolig3>::CreateInstance(IID_PPV_ARGS(&file)), S_OK);
    auto frame = RedBlueFrame(64, 48);
    const std::string path = (std::filesystem::path(root.Path()) / "Snapshot_0001.bmp").string();
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(Save(file, frame, 1, path, ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    const auto bytes = gdi::ReadFileBytes(path);
    // 54 bytes are the two BMP headers, 14 and 40, so a larger file also holds pixels, and the
    // header bytes read below exist.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24); // bits per pixel: what every viewer reads
    const gdi::RasterImage image = gdi::DecodeBmp(bytes.data(), bytes.size());
    ASSERT_EQ(image.Width(), 64);
    ASSERT_EQ(image.Height(), 48);
    // Rows are four bytes a pixel with blue first, so index 0 is blue and 2 is red. Pixels 8 and
    // 56 lie well inside their halves, away from the edge at 32 where the colours could blend.
    const std::uint8_t* left = image.Row(10) + 8 * 4;
    const std::uint8_t* right = image.Row(40) + 56 * 4;
    EXPECT_GT(left[2], 150); // red
    EXPECT_LT(left[0], 60);
    EXPECT_GT(right[0], 150); // blue
    EXPECT_LT(right[2], 60);

    // A folder that does not exist: no success, no file.
    const std::string missing = (std::filesystem::path(root.Path()) / "none" / "x.bmp").string();
    // ok is still VARIANT_TRUE from the first save, so this also shows that a failed write resets
    // it. The call itself succeeds; only wrong arguments, as below, make it fail.
    EXPECT_EQ(Save(file, frame, 1, missing, ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Not a picture, or a format it does not write.
    auto data = media::NewMediaData(nullptr, 16);
    EXPECT_EQ(Save(file, data, 1, path, ok), E_INVALIDARG);
    EXPECT_EQ(Save(file, frame, 7, path, ok), E_INVALIDARG);
    EXPECT_EQ(ok, VARIANT_FALSE);
}

TEST(ImageView, KeepsSettingsAndClearsItsPicture)
{
    ComPtr<ISivran3> view;
    ASSERT_EQ(ComObject<CSivran3>::CreateInstance(IID_PPV_ARGS(&view)), S_OK);
    view->put_formatWindowStyle(0);
    view->put_formatBackColor1(0);
    view->put_formatBackColor2(0xFFFF);
    view->put_formatShowBorder(VARIANT_FALSE);
    // The getters' variables start with values other than the expected ones, so a getter that
    // writes nothing is caught.
    LONG color = 0;
    view->get_formatBackColor2(&color);
    EXPECT_EQ(color, 0xFFFF);
    VARIANT_BOOL border = VARIANT_TRUE;
    view->get_formatShowBorder(&border);
    EXPECT_EQ(border, VARIANT_FALSE);

    VARIANT picture;
    VariantInit(&picture);
    picture.vt = VT_ARRAY | VT_UI1;
    picture.parray = SafeArrayCreateVector(VT_UI1, 0, 10);
    EXPECT_EQ(view->SetImage(picture), S_OK);
    LONG size = 0;
    view->get_ImageSize(&size);
    EXPECT_EQ(size, 10);
    VariantClear(&picture);
    EXPECT_EQ(view->EndTrack(), S_OK);
    // VariantClear freed the first array and left the variant empty, so both the type and the
    // array have to be set again.
    picture.vt = VT_ARRAY | VT_UI1;
    picture.parray = SafeArrayCreateVector(VT_UI1, 0, 0);
    EXPECT_EQ(view->SetImage(picture), S_OK); // an empty array clears it
    VariantClear(&picture);
    view->get_ImageSize(&size);
    EXPECT_EQ(size, 0);
}

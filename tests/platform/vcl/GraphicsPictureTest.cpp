/*
 * Exercises the picture classes on pixels, bytes and files: bitmaps, PNG, JPEG, icons, and the
 * holder that picks one of them when loading. Most tests build a bitmap with known colours, assign
 * it to another class, save it to a memory stream or to a file in a temporary directory, load it
 * again and compare pixels. A stream that has just been written is rewound before it is read back.
 * Damaged and misnamed files are made by cutting or patching correctly saved bytes, and a failed
 * load must leave the held picture in place.
 */
#include "GraphicsTestSupport.h"

#include "gdi/ImageCodecs.h"
#include "support/ScopedTestRoot.h"
#include "vcl/EFOpenError.h"
#include "vcl/TMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

using graphics_test::Near;
using graphics_test::WhiteBitmap;

namespace
{
// Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
// statement, so the file is complete when the function returns.
void WriteFile(const String& Path, const String& Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
String ReadFile(const String& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return String(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The bytes a picture saves.
String Saved(TGraphic& Graphic)
{
    TMemoryStream Stream;
    Graphic.SaveToStream(&Stream);
    // The length is passed explicitly because picture data contains zero bytes, which would end a
    // plain C string early.
    return String(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

// Steps in 32-bit words, so it is right only for bitmaps in the pf32bit format. Y counts from the
// top, as ScanLine does.
std::uint32_t* Pixel(TBitmap& Bitmap, int X, int Y)
{
    return static_cast<std::uint32_t*>(Bitmap.ScanLine(Y)) + X;
}
} // namespace

TEST(GraphicsBitmapTest, ScanLineRowsAreBottomUpInMemoryAndTopDownByIndex)
{
    TBitmap Bitmap(3, 4);
    EXPECT_EQ(Bitmap.PixelFormat(), pf32bit);
    auto* Row0 = static_cast<std::uint8_t*>(Bitmap.ScanLine(0));
    auto* Row1 = static_cast<std::uint8_t*>(Bitmap.ScanLine(1));
    // One row is 3 pixels of 4 bytes, 12 in all. The difference is positive because row 0 has the
    // higher address; code that walks from row to row by pointer must step backwards.
    EXPECT_EQ(Row0 - Row1, 3 * 4); // the next row down lies one row lower in memory

    // Row 0 is the top row: bytes B, G, R.
    Row0[0] = 0x00, Row0[1] = 0x00, Row0[2] = 0xFF;
    EXPECT_EQ(Bitmap.Canvas()->Pixels(0, 0), clRed);
    Bitmap.Canvas()->SetPixels(2, 3, clBlue);
    // The mask drops the alpha byte, which is not under test here. Blue is the low byte in memory,
    // although clBlue has it in the third byte.
    EXPECT_EQ(*Pixel(Bitmap, 2, 3) & 0xFFFFFF, 0x0000FFu); // 0xAARRGGBB read as one word

    // With a height of 4 the valid rows are 0 to 3, so these are the nearest values outside on
    // either side.
    EXPECT_THROW(Bitmap.ScanLine(4), EInvalidGraphicOperation);
    EXPECT_THROW(Bitmap.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(GraphicsBitmapTest, ResizingKeepsPixelsAndFillsNewOnesWithTheBrush)
{
    auto Bitmap = WhiteBitmap(2, 2, clRed);
    Bitmap->Canvas()->Brush()->SetColor(clBlue);
    // The old 2 x 2 area keeps its red; (3, 2) lies in the added part and takes the brush colour
    // set just before.
    Bitmap->SetSize(4, 3);
    EXPECT_EQ(Bitmap->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(Bitmap->Canvas()->Pixels(3, 2), clBlue);
    // A width of zero is allowed: it empties the bitmap and leaves it without a handle.
    Bitmap->SetWidth(0);
    EXPECT_TRUE(Bitmap->Empty());
    EXPECT_EQ(Bitmap->Handle(), nullptr);
}

TEST(GraphicsBitmapTest, TransparentDrawLeavesOutTheBottomLeftColourOrTheFixedOne)
{
    auto Sprite = WhiteBitmap(4, 4, clFuchsia);
    Sprite->Canvas()->SetPixels(1, 1, clBlue);
    Sprite->Canvas()->SetPixels(2, 2, clLime);
    Sprite->SetTransparent(true);
    EXPECT_EQ(Sprite->TransparentMode(), tmAuto);
    // In automatic mode the colour is read from the bottom left pixel, here (0, 3), which none of
    // the SetPixels calls touched.
    EXPECT_EQ(Sprite->TransparentColor(), clFuchsia);

    auto Dest = WhiteBitmap(4, 4);
    Dest->Canvas()->Draw(0, 0, Sprite.get());
    EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(Dest->Canvas()->Pixels(3, 3), clWhite);
    EXPECT_EQ(Dest->Canvas()->Pixels(1, 1), clBlue);

    // A fixed colour: now the lime pixel is left out and the magenta ones are drawn.
    Sprite->SetTransparentColor(clLime);
    EXPECT_EQ(Sprite->TransparentMode(), tmFixed);
    // The destination's brush is still white from WhiteBitmap, so this wipes the first drawing
    // before the second one.
    Dest->Canvas()->FillRect(Rect(0, 0, 4, 4));
    Dest->Canvas()->Draw(0, 0, Sprite.get());
    EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), clFuchsia);
    EXPECT_EQ(Dest->Canvas()->Pixels(2, 2), clWhite);
    // Going back to automatic drops the lime and takes the bottom left pixel again.
    Sprite->SetTransparentMode(tmAuto);
    EXPECT_EQ(Sprite->TransparentColor(), clFuchsia);
}

TEST(GraphicsBitmapTest, BmpRoundTripInBothFormats)
{
    for (TPixelFormat Format : {pf32bit, pf24bit})
    {
        // The odd width matters for 24 bits: 5 pixels take 15 bytes, and BMP rows are padded to a
        // multiple of four, here 16. The marked pixels sit in opposite corners, so rows in the
        // wrong order or shifted would show up.
        auto Bitmap = WhiteBitmap(5, 3);
        Bitmap->Canvas()->SetPixels(4, 0, clRed);
        Bitmap->Canvas()->SetPixels(0, 2, clBlue);
        Bitmap->SetPixelFormat(Format);
        TMemoryStream Stream;
        Bitmap->SaveToStream(&Stream);
        // Saving leaves the position at the end, so without rewinding there would be nothing to
        // read.
        Stream.SetPosition(0);
        TBitmap Copy;
        Copy.LoadFromStream(&Stream);
        EXPECT_EQ(Copy.PixelFormat(), Format);
        EXPECT_EQ(Copy.Width(), 5);
        EXPECT_EQ(Copy.Canvas()->Pixels(4, 0), clRed);
        EXPECT_EQ(Copy.Canvas()->Pixels(0, 2), clBlue);
        EXPECT_EQ(Copy.Canvas()->Pixels(2, 1), clWhite);
    }
    TBitmap Bitmap;
    EXPECT_THROW(Bitmap.SetPixelFormat(pf8bit), EInvalidGraphic);
}

TEST(GraphicsPngTest, AlphaIsBlendedOntoTheCanvas)
{
    // Left pixel red at alpha 128, right pixel fully transparent.
    gdi::RasterImage Image(2, 1);
    Image.SetHasAlpha(true);
    // Bytes run blue, green, red, alpha: the first pixel is 0, 0, 255, 128.
    const std::uint8_t Bgra[] = {0, 0, 255, 128, 0, 0, 0, 0};
    std::copy(std::begin(Bgra), std::end(Bgra), Image.Row(0));
    TMemoryStream Stream;
    const auto Bytes = gdi::EncodePng(Image);
    Stream.WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
    Stream.SetPosition(0);

    TPngImage Png;
    Png.LoadFromStream(&Stream);
    EXPECT_EQ(Png.Width(), 2);
    EXPECT_TRUE(Png.Transparent());

    auto Dest = WhiteBitmap(4, 1, clBlue);
    // The left half of the destination is white and the right half blue, so the two source pixels
    // meet different backgrounds.
    Dest->Canvas()->Brush()->SetColor(clWhite);
    Dest->Canvas()->FillRect(Rect(0, 0, 2, 1));
    // Two pixels are stretched over four, so each covers two columns. Red at alpha 128 over white
    // leaves 255 * 127 / 255 = 127 in green and blue, while the transparent pixel leaves column 3
    // blue.
    Dest->Canvas()->StretchDraw(Rect(0, 0, 4, 1), &Png);
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(0, 0), RGB(255, 127, 127), 3)) << std::hex << Dest->Canvas()->Pixels(0, 0);
    EXPECT_EQ(Dest->Canvas()->Pixels(3, 0), clBlue);

    // Saved and read again, the alpha is still there; a bitmap assigned the picture keeps it too.
    TPngImage Copy;
    TMemoryStream Again;
    Png.SaveToStream(&Again);
    Again.SetPosition(0);
    Copy.LoadFromStream(&Again);
    TBitmap Bitmap;
    Bitmap.Assign(&Copy);
    EXPECT_EQ(Bitmap.PixelFormat(), pf32bit);
    // Alpha is the top byte of the word, so the shift by 24 isolates it.
    EXPECT_EQ(*Pixel(Bitmap, 0, 0) >> 24, 128u);
    EXPECT_EQ(*Pixel(Bitmap, 1, 0) >> 24, 0u);
}

TEST(GraphicsJpegTest, RoundTripThroughAPictureAtQuality85)
{
    testing_support::ScopedTestRoot Root;
    auto Bitmap = WhiteBitmap(32, 16, clRed);
    Bitmap->Canvas()->Brush()->SetColor(clBlue);
    Bitmap->Canvas()->FillRect(Rect(16, 0, 32, 16));

    TJPEGImage Jpeg;
    EXPECT_EQ(Jpeg.CompressionQuality(), 90);
    Jpeg.SetCompressionQuality(85);
    Jpeg.Assign(Bitmap.get());
    const String Path = Root.Path() + "/shot.jpg";
    Jpeg.SaveToFile(Path);
    const size_t Size85 = ReadFile(Path).size();
    // The same picture is saved again at a lower quality. The output can shrink only if the pixels
    // are encoded anew and not copied from the first save.
    Jpeg.SetCompressionQuality(10);
    EXPECT_LT(Saved(Jpeg).size(), Size85); // the quality reaches the encoder

    TPicture Picture;
    Picture.LoadFromFile(Path);
    // Has to be an assertion: the later lines use the graphic directly and make sense only for a
    // JPEG picture.
    ASSERT_NE(dynamic_cast<TJPEGImage*>(Picture.Graphic()), nullptr);
    EXPECT_EQ(Picture.Width(), 32);
    EXPECT_EQ(Picture.Height(), 16);
    auto Dest = WhiteBitmap(32, 16);
    Dest->Canvas()->Draw(0, 0, Picture.Graphic());
    // JPEG is lossy, hence the wide tolerance. The probes at columns 4 and 27 stay well away from
    // the colour change at 16, where the two colours may bleed into each other.
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(4, 8), clRed, 24));
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(27, 8), clBlue, 24));
    // The size of a JPEG picture comes from its data and cannot be set.
    EXPECT_THROW(Picture.Graphic()->SetWidth(8), EInvalidGraphicOperation);

    // A JPEG picture assigned to a bitmap gives its decoded pixels.
    TBitmap Decoded;
    Decoded.Assign(Picture.Graphic());
    EXPECT_TRUE(Near(Decoded.Canvas()->Pixels(4, 8), clRed, 24));
}

// Every file is loaded twice where possible: by path, where the extension decides, and from a
// stream, where no name is known and the leading bytes decide. The upper-case name shows that the
// extension is matched regardless of case.
TEST(GraphicsPictureTest, ClassComesFromTheExtensionOrTheFirstBytes)
{
    testing_support::ScopedTestRoot Root;
    auto Bitmap = WhiteBitmap(3, 2, clGreen);
    TPngImage Png;
    Png.Assign(Bitmap.get());
    TJPEGImage Jpeg;
    Jpeg.Assign(Bitmap.get());

    struct Case
    {
        String File;
        TGraphic* Graphic;
        // Tests the dynamic type of the loaded graphic. The lambdas in the table capture nothing,
        // so they convert to plain function pointers.
        bool (*Is)(TGraphic*);
    };
    const Case Cases[] = {
        {"a.bmp", Bitmap.get(), [](TGraphic* G) { return dynamic_cast<TBitmap*>(G) != nullptr; }},
        {"a.PNG", &Png, [](TGraphic* G) { return dynamic_cast<TPngImage*>(G) != nullptr; }},
        {"a.jpeg", &Jpeg, [](TGraphic* G) { return dynamic_cast<TJPEGImage*>(G) != nullptr; }},
        {"a.ico", &Png, [](TGraphic* G) { return dynamic_cast<TIcon*>(G) != nullptr; }},
    };
    for (const Case& C : Cases)
    {
        const String Path = Root.Path() + "/" + C.File;
        C.Graphic->SaveToFile(Path);
        TPicture ByName;
        ByName.LoadFromFile(Path);
        EXPECT_TRUE(C.Is(ByName.Graphic())) << C.File;
        EXPECT_EQ(ByName.Width(), 3) << C.File;

        if (C.File == "a.ico")
            continue; // icons are PNG data: by their bytes they read as PNG pictures
        TMemoryStream Stream;
        Stream.LoadFromFile(Path);
        TPicture ByBytes;
        ByBytes.LoadFromStream(&Stream);
        EXPECT_TRUE(C.Is(ByBytes.Graphic())) << C.File;
    }

    TPicture Picture;
    WriteFile(Root.Path() + "/a.xyz", "data");
    // Written out instead of using EXPECT_THROW because the message text is checked too. The
    // explicit failure catches the case where nothing is thrown.
    try
    {
        Picture.LoadFromFile(Root.Path() + "/a.xyz");
        ADD_FAILURE() << "no exception";
    }
    catch (const EInvalidGraphic& E)
    {
        EXPECT_EQ(E.Message(), "Unknown picture file extension (.xyz)");
    }
    // A known extension with no file behind it reports the open failure, not an invalid graphic.
    EXPECT_THROW(Picture.LoadFromFile(Root.Path() + "/missing.png"), EFOpenError);
}

TEST(GraphicsPictureTest, DamagedFilesRaiseAndLeaveThePictureAsItWas)
{
    testing_support::ScopedTestRoot Root;
    auto Bitmap = WhiteBitmap(6, 4, clRed);
    TPngImage Png;
    Png.Assign(Bitmap.get());
    TJPEGImage Jpeg;
    Jpeg.Assign(Bitmap.get());
    const String Bmp = Saved(*Bitmap), PngBytes = Saved(Png), JpegBytes = Saved(Jpeg);

    struct Case
    {
        String File;
        String Bytes;
        // With false, the stream half of the loop is skipped: the PNG bytes under a .jpg name are
        // a good picture once the name no longer counts.
        bool BadBytes = true; // false: only the extension is wrong
    };
    // In huge.bmp the eight bytes from offset 18, the width and height in the BMP header, are
    // replaced by 0x7FFFFFFF twice in little-endian order. The loader must refuse such a size
    // instead of trying to allocate it. The patch contains no zero byte, so the string literal is
    // not cut short.
    const Case Cases[] = {
        {"empty.png", ""},
        {"text.png", "not a picture at all"},
        {"cut.png", PngBytes.substr(0, PngBytes.size() / 2)},
        {"cut.jpg", JpegBytes.substr(0, 40)},
        {"png-named.jpg", PngBytes, false},
        {"cut.bmp", Bmp.substr(0, 60)},
        {"huge.bmp", Bmp.substr(0, 18) + String("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F") + Bmp.substr(26)},
        {"cut.ico", PngBytes.substr(0, 30)},
    };
    TPicture Picture;
    // This 6 x 4 bitmap is the picture that must survive; its class and width are checked after
    // every failed load by path.
    Picture.SetGraphic(Bitmap.get());
    for (const Case& C : Cases)
    {
        const String Path = Root.Path() + "/" + C.File;
        WriteFile(Path, C.Bytes);
        EXPECT_THROW(Picture.LoadFromFile(Path), EInvalidGraphic) << C.File;
        ASSERT_NE(dynamic_cast<TBitmap*>(Picture.Graphic()), nullptr) << C.File;
        EXPECT_EQ(Picture.Width(), 6) << C.File;

        if (!C.BadBytes)
            continue;
        TMemoryStream Stream;
        Stream.LoadFromFile(Path);
        EXPECT_THROW(Picture.LoadFromStream(&Stream), EInvalidGraphic) << C.File;
    }
}

TEST(GraphicsPictureTest, ChangeNoticesAndCopies)
{
    testing_support::ScopedTestRoot Root;
    graphics_test::TNoticeCounter Counter;
    TPicture Picture;
    Picture.OnChange = Bind(&Counter, &graphics_test::TNoticeCounter::Notice);

    auto Bitmap = WhiteBitmap(5, 5, clRed);
    Picture.SetGraphic(Bitmap.get());
    EXPECT_EQ(Counter.Count, 1);
    EXPECT_NE(Picture.Graphic(), Bitmap.get()); // a copy of the same class
    // The bitmap held by the picture passes its own change on, so drawing on its canvas counts as
    // a change of the picture.
    Picture.Bitmap()->Canvas()->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(Counter.Count, 2); // drawing on the held bitmap
    Bitmap->SaveToFile(Root.Path() + "/b.bmp");
    // Loading replaces the held graphic, yet gives one notice, not one for dropping the old and
    // one for setting the new.
    Picture.LoadFromFile(Root.Path() + "/b.bmp");
    EXPECT_EQ(Counter.Count, 3);

    TPicture Other;
    Other.Assign(&Picture);
    EXPECT_EQ(Other.Bitmap()->Canvas()->Pixels(2, 2), clRed);
    // Assigning null empties the picture and is reported like any other change.
    Picture.Assign(nullptr);
    EXPECT_EQ(Picture.Graphic(), nullptr);
    EXPECT_EQ(Counter.Count, 4);

    // Asking for the bitmap of a PNG picture replaces it with an empty bitmap.
    TPngImage Png;
    Png.Assign(Bitmap.get());
    Picture.SetGraphic(&Png);
    // The call is more than a getter: the PNG picture is gone afterwards. Code that just wants to
    // look should check the class of Graphic first.
    EXPECT_TRUE(Picture.Bitmap()->Empty());
}

TEST(GraphicsIconTest, PngDataMakesAnIconOfFixedSize)
{
    auto Bitmap = WhiteBitmap(16, 16, clNavy);
    TPngImage Png;
    Png.Assign(Bitmap.get());
    TMemoryStream Stream;
    Png.SaveToStream(&Stream);
    Stream.SetPosition(0);

    TIcon Icon;
    // While the icon holds no data its size may be set freely. Loading overrides it, so 32 becomes
    // the 16 of the PNG data, and from then on setting a size raises.
    Icon.SetWidth(32);
    EXPECT_EQ(Icon.Width(), 32);
    Icon.LoadFromStream(&Stream);
    EXPECT_EQ(Icon.Width(), 16);
    EXPECT_TRUE(Icon.Transparent());
    EXPECT_THROW(Icon.SetHeight(8), EInvalidGraphicOperation);
    auto Dest = WhiteBitmap(16, 16);
    Dest->Canvas()->Draw(0, 0, &Icon);
    EXPECT_EQ(Dest->Canvas()->Pixels(8, 8), clNavy);
}

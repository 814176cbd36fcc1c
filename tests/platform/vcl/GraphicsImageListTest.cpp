/*
 * Fills image lists from small bitmaps, draws the images onto a bitmap of known colour and reads
 * pixels back to see what was painted and what was left transparent. Images enter the list by
 * strip, by mask colour, by mask bitmap or by their own alpha channel, and each way is checked
 * through the same Draw call. A separate test follows change links, which tie an observer to a
 * list and must be cut from both sides whichever object is destroyed first.
 */
#include "GraphicsTestSupport.h"

#include "vcl/EInvalidOperation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using graphics_test::WhiteBitmap;

namespace
{
// A strip of 16 x 16 images: red, then green with a white corner pixel.
std::unique_ptr<TBitmap> Strip()
{
    // The white pixel at (16, 0) is the top left corner of the second image, because that image
    // starts at column 16.
    auto Bitmap = WhiteBitmap(32, 16, clRed);
    Bitmap->Canvas()->Brush()->SetColor(clGreen);
    Bitmap->Canvas()->FillRect(Rect(16, 0, 32, 16));
    Bitmap->Canvas()->SetPixels(16, 0, clWhite);
    return Bitmap;
}

// A colour is grey when its three channel bytes are equal, as in 0x808080. White and black pass as
// well, so callers have to rule those out themselves.
bool IsGrey(TColor C)
{
    return (C & 0xFF) == ((C >> 8) & 0xFF) && (C & 0xFF) == ((C >> 16) & 0xFF);
}
} // namespace

TEST(GraphicsImageListTest, AddSplitsAStripAndDrawsEnabledOrGrey)
{
    TImageList List(nullptr);
    EXPECT_EQ(List.Width(), 16);
    auto Images = Strip();
    // Add returns the index of the first image it made. The strip is 32 wide and the list's images
    // are 16, so one call adds two.
    EXPECT_EQ(List.Add(Images.get(), nullptr), 0);
    EXPECT_EQ(List.Count(), 2);

    auto Dest = WhiteBitmap(48, 16);
    List.Draw(Dest->Canvas(), 0, 0, 0);
    // The last argument asks for the disabled look; the probe at (24, 8) is the middle of this
    // image.
    List.Draw(Dest->Canvas(), 16, 0, 0, false);
    List.Draw(Dest->Canvas(), 32, 0, 1);
    List.Draw(Dest->Canvas(), 32, 0, 7); // no such image: nothing drawn
    EXPECT_EQ(Dest->Canvas()->Pixels(8, 8), clRed);
    const TColor Disabled = Dest->Canvas()->Pixels(24, 8);
    EXPECT_TRUE(IsGrey(Disabled)) << std::hex << Disabled;
    // White counts as grey, so without this check an image that was never drawn would pass.
    EXPECT_NE(Disabled, clWhite);
    EXPECT_EQ(Dest->Canvas()->Pixels(40, 8), clGreen);

    TBitmap Copy;
    EXPECT_TRUE(List.GetBitmap(1, &Copy));
    EXPECT_EQ(Copy.Width(), 16);
    EXPECT_EQ(Copy.Canvas()->Pixels(5, 5), clGreen);
    EXPECT_FALSE(List.GetBitmap(2, &Copy));
}

TEST(GraphicsImageListTest, MasksAndMaskColoursMakePixelsTransparent)
{
    TImageList List(nullptr);
    auto Images = Strip();
    EXPECT_EQ(List.AddMasked(Images.get(), clWhite), 0);

    // In a mask bitmap black means opaque and white means transparent, so just (3, 3) lets the
    // background through.
    auto Mask = WhiteBitmap(16, 16, clBlack);
    Mask->Canvas()->SetPixels(3, 3, clWhite);
    auto Red = WhiteBitmap(16, 16, clRed);
    // Inserting at 0 moves the two strip images up to 1 and 2, which is why the green one is drawn
    // with index 2 below.
    List.Insert(0, Red.get(), Mask.get());
    ASSERT_EQ(List.Count(), 3);

    auto Dest = WhiteBitmap(16, 16, clBlue);
    List.Draw(Dest->Canvas(), 0, 0, 0);
    EXPECT_EQ(Dest->Canvas()->Pixels(3, 3), clBlue);
    EXPECT_EQ(Dest->Canvas()->Pixels(4, 4), clRed);
    List.Draw(Dest->Canvas(), 0, 0, 2); // the green image with its white corner keyed out
    // The first image was drawn here before, so the transparent corner shows its red and not the
    // blue of the bitmap.
    EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(Dest->Canvas()->Pixels(1, 1), clGreen);
}

TEST(GraphicsImageListTest, ChangeLinksHearEachChangeOnceAndOutliveTheList)
{
    graphics_test::TNoticeCounter Counter;
    auto List = std::make_unique<TImageList>(nullptr);
    TChangeLink Link;
    Link.OnChange = Bind(&Counter, &graphics_test::TNoticeCounter::Notice);
    List->RegisterChanges(&Link);
    EXPECT_EQ(Link.Sender(), List.get());

    auto Images = Strip();
    List->Add(Images.get(), nullptr);
    EXPECT_EQ(Counter.Count, 1);
    List->Delete(0);
    EXPECT_EQ(Counter.Count, 2);
    // One image is left after the deletion, so index 1 is out of range. Neither refused call may
    // send a notice: the count goes from 2 to 3 through SetWidth alone.
    EXPECT_THROW(List->Delete(1), EInvalidOperation);
    EXPECT_THROW(List->Insert(5, Images.get(), nullptr), EInvalidOperation);
    List->SetWidth(32); // a new size empties the list
    EXPECT_EQ(List->Count(), 0);
    EXPECT_EQ(Counter.Count, 3);
    // Clearing a list that is already empty still sends a notice.
    List->Clear();
    EXPECT_EQ(Counter.Count, 4);

    List->UnRegisterChanges(&Link);
    List->Clear();
    EXPECT_EQ(Counter.Count, 4);
    EXPECT_EQ(Link.Sender(), nullptr);

    // Freed in either order, neither side is left pointing at the other.
    List->RegisterChanges(&Link);
    // The list goes first here, and has to reset the sender of the link that lives on.
    List.reset();
    EXPECT_EQ(Link.Sender(), nullptr);
    auto Other = std::make_unique<TImageList>(nullptr);
    auto Third = std::make_unique<TImageList>(nullptr);
    {
        TChangeLink Short;
        Other->RegisterChanges(&Short);
        Third->RegisterChanges(&Short); // moves to the third list
        EXPECT_EQ(Short.Sender(), Third.get());
    }
    // The link is destroyed by now. Had either list kept it registered, these calls would notify
    // an object that no longer exists.
    Other->Clear();
    Third->Clear();
}

TEST(GraphicsImageListTest, AlphaOfA32BitBitmapIsKept)
{
    // Pixels written without alpha (all zero) count as opaque; varying alpha is used.
    TBitmap Plain(16, 16);
    for (int y = 0; y < 16; ++y)
    {
        // Each pixel is one 32-bit word read as 0xAARRGGBB, so blue is the low byte here, unlike
        // in TColor.
        auto* Row = static_cast<std::uint32_t*>(Plain.ScanLine(y));
        std::fill(Row, Row + 16, 0x000000FFu); // blue, alpha 0
    }
    TBitmap Shaped(16, 16);
    for (int y = 0; y < 16; ++y)
    {
        auto* Row = static_cast<std::uint32_t*>(Shaped.ScanLine(y));
        std::fill(Row, Row + 16, 0u);
        // One column with non-zero alpha is enough to make the alpha count for the whole image, so
        // the remaining zero pixels become transparent and the lime background shows at (5, 5).
        Row[0] = 0xFFFF0000u; // opaque red in the left column only
    }
    TImageList List(nullptr);
    List.Add(&Plain, nullptr);
    List.Add(&Shaped, nullptr);
    auto Dest = WhiteBitmap(16, 16, clLime);
    List.Draw(Dest->Canvas(), 0, 0, 0);
    EXPECT_EQ(Dest->Canvas()->Pixels(5, 5), clBlue);
    auto Dest2 = WhiteBitmap(16, 16, clLime);
    List.Draw(Dest2->Canvas(), 0, 0, 1);
    EXPECT_EQ(Dest2->Canvas()->Pixels(0, 5), clRed);
    EXPECT_EQ(Dest2->Canvas()->Pixels(5, 5), clLime);
}

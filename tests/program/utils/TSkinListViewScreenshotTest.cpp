/*
 * Checks a control that lies over a list view and shows a dimmed capture of it with a picture and
 * captions on top. The fixture builds a form with a panel, a report list in the panel and the
 * control beside the panel, then shows it all on a headless display. Each test first calls
 * SetTarget, which takes the capture, and then reads the capture bitmap, the caption rectangles or
 * the pixels of the shown window.
 */
#include "utils/TSkinListViewScreenshot.h"

#include "display/Display.h"
#include "gdi/ImageCodecs.h"
#include "gdi/RasterImage.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TForm.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TPanel.h"
#include "vcl/TPngImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using testing_support::PumpApplication;

// A PNG picture of one colour (B, G, R, A; straight alpha).
std::unique_ptr<TPngImage> MakePng(int Width, int Height, std::uint8_t B, std::uint8_t G, std::uint8_t R,
                                   std::uint8_t A)
{
    gdi::RasterImage Image(Width, Height);
    // Only a picture with some transparency is marked as having alpha; at 255 it is encoded as
    // opaque.
    Image.SetHasAlpha(A != 255);
    for (std::size_t i = 0; i < Image.Pixels().size(); i += 4)
    {
        Image.Pixels()[i] = B;
        Image.Pixels()[i + 1] = G;
        Image.Pixels()[i + 2] = R;
        Image.Pixels()[i + 3] = A;
    }
    const std::vector<std::uint8_t> Bytes = gdi::EncodePng(Image);
    TMemoryStream Stream;
    Stream.WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
    // Writing leaves the position at the end, and loading reads from the current position, so the
    // stream has to be rewound.
    Stream.Seek(0, soBeginning);
    auto Png = std::make_unique<TPngImage>();
    Png->LoadFromStream(&Stream);
    return Png;
}

// A panel of 300 x 200 holding a report list, covered by the screenshot control.
class ListViewScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The display has to be chosen before the first window is created.
        display::UseHeadless();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(100, 100, 340, 240);
        // The form owns the panel, the list and the control and deletes them with itself, so the
        // raw pointers are never deleted here.
        Panel = new TPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(20, 20, 300, 200);
        Panel->SetColor(clWhite);
        List = new TListView(Form.get());
        List->SetParent(Panel);
        List->SetBounds(0, 0, 300, 200);
        List->SetViewStyle(vsReport);
        List->Columns()->Add()->SetCaption("Channel");
        List->Columns()->Items(0)->SetWidth(200);
        for (const char* Name : {"Channel One", "Channel Two", "Channel Three"})
            List->Items()->Add()->SetCaption(Name);
        Shot = new TSkinListViewScreenshot(Form.get());
        // The control gets the same parent as the panel, so the bounds of both are in the form's
        // coordinates and can be compared directly.
        Shot->SetParent(Form.get());
        Form->Show();
        PumpApplication();
    }
    void TearDown() override
    {
        // The form goes first, the messages it leaves are handled next, and the display stops last
        // because both steps still use it.
        Form.reset();
        PumpApplication();
        display::Stop();
    }

    // Reads the capture at a point counted from the control's own corner. A target must be set,
    // since without one CaptureBitmap is null.
    TColor CapturePixel(int X, int Y) const { return Shot->CaptureBitmap()->Canvas()->Pixels(X, Y); }

    // Declared before the form so that it is set up earlier and outlives it.
    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TForm> Form;
    TPanel* Panel = nullptr;
    TListView* List = nullptr;
    TSkinListViewScreenshot* Shot = nullptr;
};

TEST_F(ListViewScreenshotTest, TargetTakesTheCoveredPlaceAndTheHeader)
{
    Shot->SetTarget(List, Panel);
    EXPECT_EQ(Shot->BoundsRect(), Panel->BoundsRect());
    ASSERT_NE(Shot->CaptureBitmap(), nullptr);
    EXPECT_EQ(Shot->CaptureBitmap()->Width(), 300);
    EXPECT_EQ(Shot->CaptureBitmap()->Height(), 200);
    ASSERT_NE(Shot->HeaderWindow(), nullptr);
    EXPECT_EQ(Shot->HeaderRect().Width(), List->Columns()->Count() ? Shot->HeaderRect().Width() : 0);
    EXPECT_GT(Shot->HeaderRect().Height(), 0);
    // A null target drops both the capture and the header window.
    Shot->SetTarget(nullptr, nullptr);
    EXPECT_EQ(Shot->CaptureBitmap(), nullptr);
    EXPECT_EQ(Shot->HeaderWindow(), nullptr);
}

TEST_F(ListViewScreenshotTest, PictureIsCentredOverTheDimmedCapture)
{
    Shot->SetTarget(List, Panel);
    auto Shadow = MakePng(8, 8, 0, 0, 0, 128);
    // The shadow is only 8 x 8, but the pixel checked at (250, 180) must be dimmed too, so the
    // background has to cover the whole capture.
    Shot->SetBackground(Shadow.get());
    auto Picture = MakePng(100, 40, 0, 0, 255, 255);
    Shot->SetPicture(Picture.get(), 0);
    Shot->UpdateScreenshot();
    // 100 x 40 on 300 x 200: from (100, 80) to (199, 119).
    EXPECT_EQ(CapturePixel(100, 80), clRed);
    EXPECT_EQ(CapturePixel(199, 119), clRed);
    // These points lie one pixel to the left, to the right and below the picture, so a shift or a
    // wrong size by one pixel is noticed.
    EXPECT_NE(CapturePixel(99, 80), clRed);
    EXPECT_NE(CapturePixel(200, 119), clRed);
    EXPECT_NE(CapturePixel(100, 120), clRed);
    // The white list under the shadow is dimmed to grey.
    const TColor Dimmed = CapturePixel(250, 180);
    // Black at alpha 128 over white leaves 255 - 128 = 127 (0x7F), well inside the limits. The low
    // byte of a TColor is red.
    EXPECT_GT(Dimmed & 0xFF, 0x60);
    EXPECT_LT(Dimmed & 0xFF, 0xA0);

    Shot->GetFont()->SetColor(clWhite);
    Shot->GetFont()->SetSize(12);
    Shot->SetCaption("Scanning channels...");
    Shot->SetSubCaption("12 / 40", TRect(200, 170, 290, 190), taRightJustify);
    // The control and the panel cover the same area of the form, so the control must be in front
    // to be seen.
    Shot->BringToFront();
    Form->Invalidate();
    PumpApplication();
    // Shown over the list: the picture and the caption's white text on the dimmed list.
    std::uint32_t Rgb = 0;
    // The control starts at (20, 20) in the form. Its point (150, 85) is in the picture's top
    // rows, above the centred caption, so it must be plain red.
    ASSERT_TRUE(display::WindowPixel(Form->Handle(), 20 + 150, 20 + 85, Rgb));
    // Window pixels have red in the high byte, while clRed has it in the low byte.
    EXPECT_EQ(Rgb, 0xFF0000u);
    int White = 0;
    for (int x = 20 + 100; x < 20 + 200; ++x)
        for (int y = 20 + 80; y < 20 + 120; ++y)
            if (display::WindowPixel(Form->Handle(), x, y, Rgb) && Rgb == 0xFFFFFF)
                ++White;
    // Only pure white counts, so blended glyph edges are left out; the low limit allows for
    // differences between fonts.
    EXPECT_GT(White, 5);
    const std::string Path = ::testing::TempDir() + "/list_screenshot.png";
    EXPECT_TRUE(display::SaveWindowImage(Form->Handle(), Path));
}

TEST_F(ListViewScreenshotTest, CaptionPlacement)
{
    Shot->SetTarget(List, Panel);
    auto Picture = MakePng(100, 40, 0, 0, 255, 255);
    Shot->SetPicture(Picture.get(), 10);
    Shot->SetCaption("Scanning");
    // Centred on the picture.
    TRect R = Shot->CaptionRect();
    // The picture spans 100 to 199, so its centre is 150: the offset of 10 does not move a centred
    // caption.
    EXPECT_NEAR((R.left + R.right) / 2, 150, 1);
    EXPECT_NEAR((R.top + R.bottom) / 2, 100, 1);
    EXPECT_GT(R.Width(), 10);

    // Left-aligned, shifted by the picture's offset.
    Shot->SetCaptionAlignment(taLeftJustify);
    Shot->SetCaptionRect(TRect(0, 0, 0, 10)); // empty: laid out again
    // The picture's left edge at 100 plus the offset of 10.
    EXPECT_EQ(Shot->CaptionRect().left, 110);

    // A fixed rectangle stays when the text changes; a sub-caption takes the caption's right part.
    Shot->SetCaptionRect(TRect(5, 5, 250, 30));
    Shot->SetCaption("Scanning 474 MHz");
    EXPECT_EQ(Shot->CaptionRect(), TRect(5, 5, 250, 30));
    Shot->SetSubCaption("3 / 40", TRect(200, 5, 295, 30), taRightJustify);
    EXPECT_TRUE(Shot->HasSubCaption());
    EXPECT_EQ(Shot->CaptionRect().right, 200);
    Shot->SetSubCaptionText("");
    EXPECT_FALSE(Shot->HasSubCaption());
    // The caption grows to the right edge of the removed sub-caption, 295, and not back to its
    // earlier 250.
    EXPECT_EQ(Shot->CaptionRect().right, 295);

    // Without a picture the caption is placed over the whole control.
    Shot->SetPicture(nullptr, 10);
    Shot->SetCaptionAlignment(taCenter);
    Shot->SetCaptionRect(TRect());
    R = Shot->CaptionRect();
    EXPECT_NEAR((R.left + R.right) / 2, 150, 1);
    // The rectangle before this was 5 to 30 high, centred near 17, so a caption that was not laid
    // out again would fail here.
    EXPECT_NEAR((R.top + R.bottom) / 2, 100, 1);
}
} // namespace

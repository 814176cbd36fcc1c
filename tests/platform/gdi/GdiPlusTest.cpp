/*
 * Shapes, images and text are drawn through GDI+ into small bitmaps, and the tests judge the
 * result by reading pixels back or by asking paths and regions about points. A new Bitmap starts
 * out transparent, so a pixel's alpha tells whether and how fully a shape covered it; several
 * tests count on this. Constructors and factory calls return no status, so their failures are read
 * with GetLastStatus. The JPEG test writes its files below a ScopedTestRoot and opens them again
 * from there.
 */
#include "GdiTestSupport.h"

#include "gdi/GdiPlus.h"
#include "gdi/ImageCodecs.h"
#include "support/ScopedTestRoot.h"

#include <memory>

using namespace Gdiplus;

namespace
{
// Red channel of a bitmap pixel, unpremultiplied colour and alpha.
Color PixelOf(Bitmap& bitmap, int x, int y)
{
    // The whole colour is returned and the status of GetPixel is dropped. Where the status
    // matters, as for the damaged JPEG below, the test calls GetPixel itself.
    Color c;
    bitmap.GetPixel(x, y, &c);
    return c;
}
} // namespace

TEST(GdiPlus, AntialiasedEdgesHavePartialCoverageAndNoneModeDoesNot)
{
    for (const auto mode : {SmoothingModeAntiAlias, SmoothingModeNone})
    {
        Bitmap bitmap(40, 40);
        Graphics g(&bitmap);
        g.SetSmoothingMode(mode);
        SolidBrush brush(Color(255, 0, 0, 0));
        g.FillEllipse(&brush, 5.0f, 5.0f, 30.0f, 30.0f);
        int partial = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const BYTE a = PixelOf(bitmap, x, y).GetA();
                // The comparison adds 1 for a pixel that is neither empty nor full. The circle's
                // outline is about 94 pixels long (30 * pi), so more than 20 of them is a modest
                // demand.
                partial += a > 0 && a < 255;
            }
        if (mode == SmoothingModeAntiAlias)
            EXPECT_GT(partial, 20);
        else
            EXPECT_EQ(partial, 0);
        EXPECT_EQ(PixelOf(bitmap, 20, 20).GetA(), 255);
        EXPECT_EQ(PixelOf(bitmap, 1, 1).GetA(), 0);
    }
}

TEST(GdiPlus, OnePixelPenLineOnWholeCoordinatesIsCrisp)
{
    Bitmap bitmap(20, 10);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen pen(Color(255, 0, 0, 255), 1.0f);
    // Pixel centres lie on whole coordinates here, so a pen of width 1 at y = 5 covers 4.5 to 5.5,
    // exactly row 5. With centres at the halves it would spread over rows 4 and 5 at partial
    // alpha.
    g.DrawLine(&pen, 2.0f, 5.0f, 15.0f, 5.0f);
    EXPECT_EQ(PixelOf(bitmap, 8, 5).GetA(), 255);
    EXPECT_EQ(PixelOf(bitmap, 8, 4).GetA(), 0);
    EXPECT_EQ(PixelOf(bitmap, 8, 6).GetA(), 0);
}

TEST(GdiPlus, GradientBrushEndColoursAndClamp)
{
    // A width of 101 gives the gradient's ends, x = 0 and x = 100, a pixel each and puts its
    // middle on x = 50.
    Bitmap bitmap(101, 4);
    Graphics g(&bitmap);
    LinearGradientBrush brush(PointF(0, 0), PointF(100, 0), Color(255, 255, 0, 0), Color(255, 0, 0, 255));
    brush.SetWrapMode(WrapModeClamp);
    // The rectangle reaches past both ends of the gradient, so colour wrapped round from the
    // opposite end would show in the outer columns.
    g.FillRectangle(&brush, RectF(-1, -1, 103, 6));
    const Color left = PixelOf(bitmap, 0, 1);
    const Color right = PixelOf(bitmap, 100, 1);
    const Color middle = PixelOf(bitmap, 50, 1);
    EXPECT_NEAR(left.GetR(), 255, 3);
    EXPECT_NEAR(left.GetB(), 0, 3);
    EXPECT_NEAR(right.GetB(), 255, 3);
    EXPECT_NEAR(right.GetR(), 0, 3);
    EXPECT_NEAR(middle.GetR(), 127, 6);
}

TEST(GdiPlus, PathHitTestingPieAndCurve)
{
    GraphicsPath pie;
    // Angles run clockwise from the positive x axis, since y points down: 180 is the left, and 90
    // more reaches the top. (25,25) is about 35 from the centre (50,50), inside the radius of 50.
    pie.AddPie(0, 0, 100, 100, 180, 90); // the upper-left quarter
    EXPECT_TRUE(pie.IsVisible(25, 25));
    EXPECT_FALSE(pie.IsVisible(75, 25));
    EXPECT_FALSE(pie.IsVisible(25, 75));

    const PointF points[] = {{0, 0}, {50, 40}, {100, 0}};
    GraphicsPath curve;
    curve.AddCurve(points, 3, 0.5f);
    // Closing adds the straight edge from (100,0) back to (0,0). The curve peaks at its middle
    // point (50,40), so y = 20 is inside and y = 45 beyond it.
    curve.CloseFigure();
    EXPECT_TRUE(curve.IsVisible(50, 20));
    EXPECT_FALSE(curve.IsVisible(50, 45));
    RectF bounds;
    curve.GetBounds(&bounds);
    EXPECT_NEAR(bounds.GetRight(), 100, 0.5);
}

TEST(GdiPlus, DrawImageScalesAndAppliesAlphaMatrix)
{
    Bitmap source(2, 2);
    {
        Graphics g(&source);
        g.Clear(Color(255, 200, 0, 0));
    }
    Bitmap target(20, 20);
    Graphics g(&target);
    g.Clear(Color(255, 0, 0, 200));
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    ColorMatrix half{};
    for (int i = 0; i < 5; ++i)
        half.m[i][i] = 1;
    // The matrix starts as the identity, because a zero diagonal would wipe out the colours; only
    // the alpha factor is then halved. Red becomes 200 * 0.5 = 100, and half of the blue 200 below
    // it remains.
    half.m[3][3] = 0.5f;
    ImageAttributes attributes;
    attributes.SetColorMatrix(&half);
    g.DrawImage(&source, RectF(0, 0, 10, 10), 0, 0, 2, 2, UnitPixel, &attributes);
    const Color blended = PixelOf(target, 5, 5);
    EXPECT_NEAR(blended.GetR(), 100, 2);
    EXPECT_NEAR(blended.GetB(), 100, 2);
    EXPECT_EQ(PixelOf(target, 10, 10).GetB(), 200); // outside the destination
}

TEST(GdiPlus, LockBitsStraightAlphaRoundTrip)
{
    Bitmap bitmap(3, 2);
    bitmap.SetPixel(1, 1, Color(128, 255, 0, 0));
    BitmapData data;
    Rect all(0, 0, 3, 2);
    // Write mode is needed for the change to px[0] to reach the bitmap when it is unlocked.
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    // A second lock is refused while the first is held. It is passed the same data, which must
    // come through unchanged because Scan0 and Stride are used next.
    EXPECT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    auto* px = static_cast<std::uint32_t*>(data.Scan0);
    // Stride is in bytes, so Stride / 4 + 1 is pixel (1,1). Red is still 0xFF beside alpha 0x80;
    // premultiplied it would read 0x80800000.
    EXPECT_EQ(px[data.Stride / 4 + 1], 0x80FF0000u); // straight alpha
    px[0] = 0xFF00FF00;
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(PixelOf(bitmap, 0, 0).GetValue(), 0xFF00FF00u);
}

TEST(GdiPlus, GraphicsOnDeviceContextHonoursItsClipAndFromHBitmapIsOpaque)
{
    gdi_test::Canvas c(20, 20);
    HRGN clip = CreateRectRgn(0, 0, 10, 20);
    SelectClipRgn(c.Dc, clip);
    // SelectClipRgn works on a copy of the region, so this handle can go at once.
    DeleteObject(clip);
    {
        Graphics g(c.Dc);
        SolidBrush brush(Color(255, 255, 0, 0));
        g.FillRectangle(&brush, 0.0f, 0.0f, 20.0f, 20.0f);
    }
    EXPECT_EQ(GetPixel(c.Dc, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.Dc, 15, 5), RGB(255, 255, 255));
    std::unique_ptr<Bitmap> copy(Bitmap::FromHBITMAP(c.Bitmap, nullptr));
    ASSERT_EQ(copy->GetLastStatus(), Ok);
    EXPECT_EQ(PixelOf(*copy, 15, 5).GetValue(), 0xFFFFFFFFu);
    // 13 is the length of the text without its terminating zero.
    std::unique_ptr<Bitmap> broken(Bitmap::FromMemory("not a picture", 13));
    EXPECT_EQ(broken->GetLastStatus(), UnknownImageFormat);
}

TEST(GdiPlus, StringMeasuringAndCharacterRanges)
{
    Bitmap bitmap(300, 100);
    Graphics g(&bitmap);
    Font font("DejaVu Sans", 16, FontStyleRegular, UnitPixel);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    RectF box;
    const RectF layout(0, 0, 300, 100);
    ASSERT_EQ(g.MeasureString("Hello world", -1, &font, layout, &format, &box), Ok);
    EXPECT_GT(box.Width, 60);
    EXPECT_LT(box.Width, 140);
    // Centred both ways in a 300 x 100 layout, the box has its middle at (150,50) whatever the
    // text's exact size.
    EXPECT_NEAR(box.X + box.Width / 2, 150, 2);
    EXPECT_NEAR(box.Y + box.Height / 2, 50, 2);

    // Each range is a first character and a length: "Hello" is 0 to 4 and "world" 6 to 10, leaving
    // out the space at 5.
    const CharacterRange ranges[] = {{0, 5}, {6, 5}};
    format.SetMeasurableCharacterRanges(2, ranges);
    Region regions[2];
    ASSERT_EQ(g.MeasureCharacterRanges("Hello world", -1, &font, layout, &format, 2, regions), Ok);
    RectF hello, world;
    regions[0].GetBounds(&hello);
    regions[1].GetBounds(&world);
    EXPECT_GT(hello.Width, 20);
    EXPECT_LT(hello.GetRight(), world.X + 1);
    EXPECT_TRUE(regions[1].IsVisible(world.X + world.Width / 2, world.Y + world.Height / 2));
    regions[0].Union(&regions[1]);
    // The shift moves the united region one pixel left, so a point just left of the old edge of
    // "Hello" is now inside.
    regions[0].Translate(-1, 0);
    EXPECT_TRUE(regions[0].IsVisible(hello.X - 1, hello.Y + 2));

    // Drawn text lands inside the measured box.
    SolidBrush black(Color(255, 0, 0, 0));
    g.DrawString("Hello world", -1, &font, layout, &format, &black);
    int inked = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (PixelOf(bitmap, x, y).GetA() > 0)
            {
                ++inked;
                outside += !box.Contains(REAL(x), REAL(y));
            }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(outside, 0);
}

TEST(GdiPlus, ClipOfEverythingButAHoleFillsAroundTheHole)
{
    Bitmap bitmap(40, 40);
    Graphics g(&bitmap);
    Region clip; // infinite
    Region hole(RectF(10, 10, 20, 20));
    // Taking the hole out of an infinite region leaves an area without outer bounds, so the clip
    // cannot be described by one rectangle.
    clip.Exclude(&hole);
    g.SetClip(&clip);
    SolidBrush brush(Color(255, 0, 0, 255));
    g.FillRectangle(&brush, RectF(0, 0, 40, 40));
    EXPECT_EQ(PixelOf(bitmap, 5, 5).GetA(), 255);
    EXPECT_EQ(PixelOf(bitmap, 35, 20).GetA(), 255);
    EXPECT_EQ(PixelOf(bitmap, 20, 20).GetA(), 0);
}

// A straight Bezier whose control points lie on its ends (as a trajectory preset's line) still has
// a direction at both ends: the round start anchor and an arrowhead end cap are drawn.
TEST(GdiPlus, CapsOfACurveWithControlPointsOnItsEnds)
{
    Bitmap bitmap(60, 20);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    Pen pen(Color(255, 0, 0, 0), 3.0f);
    pen.SetStartCap(LineCapRoundAnchor);
    GraphicsPath head;
    const PointF arrow[] = {PointF(0, 1), PointF(-2, -2), PointF(2, -2)};
    head.AddPolygon(arrow, 3);
    // Cap coordinates are multiplied by the pen width of 3: the base lies 6 behind the end, at x =
    // 44, with a half-width of 6, and the tip 3 beyond it, at 53. At x = 46 the half-width is 6 *
    // 7 / 9, about 4.7, so row 6 is covered, while the line alone spans 8.5 to 11.5.
    CustomLineCap cap(&head, nullptr, LineCapFlat, 0);
    pen.SetCustomEndCap(&cap);
    GraphicsPath path;
    // With the control points on the ends, the curve's derivative is zero there, so a cap's
    // direction has to come from a point further along.
    path.AddBezier(PointF(10, 10), PointF(10, 10), PointF(50, 10), PointF(50, 10));
    g.DrawPath(&pen, &path);
    EXPECT_GT(PixelOf(bitmap, 10, 8).GetA(), 128) << "the anchor is wider than the line";
    EXPECT_GT(PixelOf(bitmap, 46, 6).GetA(), 128) << "the arrowhead is wider than the line";
    EXPECT_EQ(PixelOf(bitmap, 30, 6).GetA(), 0);
}

TEST(GdiPlus, JpegFileIsDecodedWhenNeededAndItsThumbnailAtAReducedScale)
{
    testing_support::ScopedTestRoot root;
    // Left half red, right half blue.
    gdi::RasterImage picture(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
        {
            std::uint8_t* p = picture.Row(y) + x * 4;
            // Pixels are stored as blue, green, red, alpha.
            p[0] = x < 160 ? 0 : 255;
            p[1] = 0;
            p[2] = x < 160 ? 255 : 0;
            p[3] = 255;
        }
    const auto bytes = gdi::EncodeJpeg(picture, 90);
    gdi::WriteFileBytes(root.Path() + "/whole.jpg", bytes);
    // Half of the bytes keep the header but lose part of the pixel data.
    gdi::WriteFileBytes(root.Path() + "/cut.jpg",
                        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));

    std::unique_ptr<Bitmap> whole(Bitmap::FromFile(root.Path() + "/whole.jpg"));
    ASSERT_EQ(whole->GetLastStatus(), Ok);
    EXPECT_EQ(whole->GetWidth(), 320u);
    EXPECT_EQ(whole->GetHeight(), 200u);
    std::unique_ptr<Image> thumb(whole->GetThumbnailImage(32, 20));
    ASSERT_EQ(thumb->GetLastStatus(), Ok);
    auto* small = static_cast<Bitmap*>(thumb.get());
    // The thumbnail is a tenth of the size, so x = 4 stands for column 40, in the red half, and x
    // = 28 for column 280, in the blue one. The limit of 200 leaves room for JPEG losses.
    EXPECT_GT(PixelOf(*small, 4, 10).GetR(), 200);
    EXPECT_GT(PixelOf(*small, 28, 10).GetB(), 200);
    // The whole picture is there when its pixels are asked for.
    EXPECT_GT(PixelOf(*whole, 300, 100).GetB(), 200);
    EXPECT_EQ(whole->GetWidth(), 320u);

    // Damaged past its header: the file opens, but no thumbnail passes for a picture.
    std::unique_ptr<Bitmap> cut(Bitmap::FromFile(root.Path() + "/cut.jpg"));
    // Opening succeeds because the damaged pixel data has not been decoded yet; asking for a
    // thumbnail brings the error out.
    ASSERT_EQ(cut->GetLastStatus(), Ok);
    // A failed thumbnail is still an object, to be asked for its status. The failure also stays
    // with the source bitmap, whose later GetPixel is refused.
    std::unique_ptr<Image> none(cut->GetThumbnailImage(32, 20));
    EXPECT_NE(none->GetLastStatus(), Ok);
    EXPECT_NE(cut->GetLastStatus(), Ok);
    Color c;
    EXPECT_EQ(cut->GetPixel(0, 0, &c), InvalidParameter);
}

#include "skin/SkinImage.h"
#include "skin/TspDataSkinCustomControl.h"

#include <gtest/gtest.h>

namespace
{
// A 9 x 9 source element at 2,1 of a larger picture: 3 x 3 corners, edges and client, each part a
// colour of its own, with a darker pixel in the first column of the edges and client so tiling
// and stretching can be told apart.
constexpr std::uint32_t LT = 0xFF110000, T = 0xFF220000, RT = 0xFF330000, L = 0xFF440000, C = 0xFF550000,
                        R = 0xFF660000, LB = 0xFF770000, Bo = 0xFF880000, RB = 0xFF990000;

TspSkinPicture Source()
{
    TspSkinPicture P(13, 12);
    P.Fill(0xFF000000);
    const std::uint32_t Grid[3][3] = {{LT, T, RT}, {L, C, R}, {LB, Bo, RB}};
    for (int Y = 0; Y < 9; ++Y)
        for (int X = 0; X < 9; ++X)
        {
            std::uint32_t V = Grid[Y / 3][X / 3];
            if (X % 3 == 0 && Y % 3 == 1 && X / 3 == 1)
                V += 1;
            P.SetPixel(X + 2, Y + 1, V);
        }
    return P;
}

void SetNinePart(TspDataSkinCustomControl& Rec)
{
    Rec.SkinRect = RECT{2, 1, 11, 10};
    Rec.LTPoint = POINT{3, 3};
    Rec.RTPoint = POINT{6, 3};
    Rec.LBPoint = POINT{3, 6};
    Rec.RBPoint = POINT{6, 6};
    Rec.ClRect = RECT{3, 3, 6, 6};
}
} // namespace

TEST(SkinImage, CornersKeptEdgesAndClientFitted)
{
    const TspSkinPicture Src = Source();
    TspDataSkinCustomControl Rec("r");
    SetNinePart(Rec);
    Rec.TopStretch = true;
    Rec.StretchEffect = true;
    TspSkinPicture B;
    CreateSkinControlImage(Rec, Src, 21, 15, B);
    ASSERT_EQ(B.Width(), 21);
    ASSERT_EQ(B.Height(), 15);
    // Corners at their corners, unscaled.
    EXPECT_EQ(B.Pixel(0, 0), LT);
    EXPECT_EQ(B.Pixel(2, 2), LT);
    EXPECT_EQ(B.Pixel(18, 0), RT);
    EXPECT_EQ(B.Pixel(20, 2), RT);
    EXPECT_EQ(B.Pixel(0, 12), LB);
    EXPECT_EQ(B.Pixel(20, 14), RB);
    EXPECT_EQ(B.Pixel(17, 14), Bo);
    // Edges and client fill the space between.
    EXPECT_EQ(B.Pixel(10, 1), T);
    EXPECT_EQ(B.Pixel(1, 7), L);
    EXPECT_EQ(B.Pixel(19, 7), R);
    EXPECT_EQ(B.Pixel(3, 10) & 0xFFFFFF00, C);
    // The client, stretched 3 x 3 -> 15 x 9, shows its marked pixel (column 0, row 1) as a
    // 5 x 3 block.
    EXPECT_EQ(B.Pixel(3, 4), C);
    EXPECT_EQ(B.Pixel(3, 6), C + 1);
    EXPECT_EQ(B.Pixel(7, 8), C + 1);
    EXPECT_EQ(B.Pixel(8, 7), C);
    EXPECT_EQ(B.Pixel(3, 9), C);
    // The stretched top edge likewise.
    EXPECT_EQ(B.Pixel(7, 1), T + 1);
    EXPECT_EQ(B.Pixel(8, 1), T);
}

TEST(SkinImage, TiledClientRepeatsAndStretchTypeLimitsTheDirection)
{
    const TspSkinPicture Src = Source();
    TspDataSkinCustomControl Rec("r");
    SetNinePart(Rec);
    TspSkinPicture B;
    CreateSkinControlImage(Rec, Src, 21, 15, B); // client tiled
    EXPECT_EQ(B.Pixel(3, 4), C + 1);
    EXPECT_EQ(B.Pixel(4, 4), C);
    EXPECT_EQ(B.Pixel(6, 4), C + 1);
    Rec.StretchEffect = true;
    Rec.StretchType = spstVert; // stretched vertically only, tiled horizontally
    CreateSkinControlImage(Rec, Src, 21, 15, B);
    EXPECT_EQ(B.Pixel(6, 4), C);
    EXPECT_EQ(B.Pixel(6, 6), C + 1);
    EXPECT_EQ(B.Pixel(6, 8), C + 1);
    EXPECT_EQ(B.Pixel(7, 7), C);
}

TEST(SkinImage, NoCornerPointsGivesPlainCopyAndOutOfRangeRectsAreSafe)
{
    const TspSkinPicture Src = Source();
    TspDataSkinCustomControl Rec("r");
    Rec.SkinRect = RECT{2, 1, 11, 10};
    TspSkinPicture B;
    CreateSkinControlImage(Rec, Src, 30, 30, B);
    EXPECT_EQ(B.Pixel(0, 0), LT);
    EXPECT_EQ(B.Pixel(8, 8), RB);
    EXPECT_EQ(B.Pixel(9, 9), 0u);
    SetNinePart(Rec);
    Rec.SkinRect = RECT{5, 5, 500, 400};
    CreateSkinControlImage(Rec, Src, 4, 4, B); // smaller than the corners, rect outside the picture
    EXPECT_EQ(B.Width(), 4);
    // The largest numbers a skin text gives (its readers saturate there): nothing overflows and
    // nothing is drawn from outside the picture.
    constexpr LONG Max = 0x7FFFFFFF;
    Rec.SkinRect = RECT{2, 28, 11, 37};
    Rec.LTPoint = POINT{Max, Max};
    Rec.RTPoint = POINT{Max, 3};
    Rec.ClRect = RECT{3, 3, Max, Max};
    CreateSkinControlImage(Rec, Src, 37, 23, B);
    EXPECT_EQ(B.Pixel(36, 22), 0u);
    Rec.SkinRect = RECT{Max, Max, Max, Max};
    Rec.LTPoint = POINT{0, 0};
    CreateSkinControlImage(Rec, Src, 37, 23, B);
    EXPECT_EQ(B.Pixel(0, 0), 0u);
}

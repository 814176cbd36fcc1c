// The disk information bar on real folders (sizes against statvfs, a missing path, the size
// texts, the legend columns, the skin pieces with their caps) and the disk information view
// (clamping, the plain bar, the gauge's used quarter).

#include "controls-extra/TKVDDiskInfo.h"
#include "controls-extra/TKVDDiskInfoView.h"

#include "controls/SkinDataKinds.h"
#include "platform/skin/SkinControlTestSupport.h"
#include "platform/vcl/ControlTestSupport.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cmath>
#include <limits>

using control_tests::FormFixture;
using ctl_tests::BlockColors;
using ctl_tests::BlockRect;

namespace
{
constexpr TColor DiskUsedColour = static_cast<TColor>(15780518);
constexpr TColor DiskFreeColour = static_cast<TColor>(12639424);
constexpr TColor DiskRemainingColour = static_cast<TColor>(128);

TColor DiskBlock(int I)
{
    return static_cast<TColor>(BlockColors[I]);
}

// The bar of the disk record on blocks: used pieces blocks 0, 1, 2; free 3, 4, 5; remaining 6, 7, 6.
const String DiskBarSkin = "[SKINCONTROLS]\ncount=1\n0=KVDDiscInfo:diskinfo\n[KVDDiscInfo]\npictureindex=0\n"
                           "skinrect=0,0,16,16\nUsedLRect=" +
                           BlockRect(0) + "\nUsedMRect=" + BlockRect(1) + "\nUsedRRect=" + BlockRect(2) +
                           "\nFreeLRect=" + BlockRect(3) + "\nFreeMRect=" + BlockRect(4) +
                           "\nFreeRRect=" + BlockRect(5) + "\nRemainingLRect=" + BlockRect(6) +
                           "\nRemainingMRect=" + BlockRect(7) + "\nRemainingRRect=" + BlockRect(6) +
                           "\nLegendUsedRect=" + BlockRect(0) + "\nLegendFreeRect=" + BlockRect(3) +
                           "\nLegendRemainingRect=" + BlockRect(6) + "\n";
} // namespace

TEST(DiskInfo, MeasuresTheDiskOfAPathAsStatvfsDoes)
{
    testing_support::ScopedTestRoot Root;
    TKVDDiskInfo Bar(nullptr);
    EXPECT_EQ(Bar.DiskLitter(), "/");
    EXPECT_GT(Bar.TotalSize(), 0) << "measured at construction";
    for (const String& Path : {Root.Path(), String("/")})
    {
        Bar.SetDiskLitter(Path);
        struct statvfs S
        {};
        ASSERT_EQ(statvfs(Path.c_str(), &S), 0);
        const double Total = double(S.f_blocks) * S.f_frsize, Free = double(S.f_bavail) * S.f_frsize;
        EXPECT_EQ(Bar.TotalSize(), Total) << Path;
        // Others may write meanwhile: the free size to the caller within 64 MB.
        EXPECT_NEAR(Bar.FreeSize(), Free, 64.0 * 1024 * 1024) << Path;
        EXPECT_DOUBLE_EQ(Bar.UsedSize(), Bar.TotalSize() - Bar.FreeSize());
        EXPECT_DOUBLE_EQ(Bar.UsedShare(), Bar.UsedSize() / Bar.TotalSize());
        EXPECT_EQ(Bar.FreeText(), TKVDDiskInfo::SizeText(Bar.FreeSize()));
    }
    // An empty path changes nothing.
    Bar.SetDiskLitter("");
    EXPECT_EQ(Bar.DiskLitter(), "/");
}

TEST(DiskInfo, AMissingPathShowsTheWholeBarUsed)
{
    testing_support::ScopedTestRoot Root;
    FormFixture F(320, 120);
    auto* Bar = new TKVDDiskInfo(F.Form());
    Bar->SetParent(F.Form());
    Bar->SetBounds(10, 10, 300, 100);
    const double Total = Bar->TotalSize();
    Bar->SetDiskLitter(Root.Path() + "/no/such/folder");
    F.Show();
    EXPECT_DOUBLE_EQ(Bar->UsedShare(), 1.0);
    EXPECT_EQ(Bar->UsedText(), "0.0 MB");
    EXPECT_EQ(Bar->FreeText(), "0.0 MB");
    EXPECT_DOUBLE_EQ(Bar->TotalSize(), Total) << "the sizes keep their last values";
    for (int X : {2, 150, 297})
        EXPECT_EQ(FormFixture::Pixel(F.Form(), Bar, X, 20), DiskUsedColour) << X;
}

TEST(DiskInfo, SizeTextsHaveFourDigitsAndTwoDecimals)
{
    const double MB = 1024.0 * 1024;
    struct TCase
    {
        double Bytes;
        const char* Text;
    } Cases[] = {
        {0, "0.00 MB"},           {1536 * MB, "1.50 GB"},      {1024 * MB, "1024.00 MB"},
        {1024.5 * MB, "1.00 GB"}, {123.456 * MB, "123.50 MB"}, {5 * 1024 * MB, "5.00 GB"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(TKVDDiskInfo::SizeText(C.Bytes), C.Text) << C.Bytes;
}

TEST(DiskInfo, LegendHasTwoOrThreeColumnsAndTheTimerMeasuresAgain)
{
    WinKernel::FakeClock Clock;
    FormFixture F(320, 120);
    auto* Bar = new TKVDDiskInfo(F.Form());
    Bar->SetParent(F.Form());
    Bar->SetBounds(10, 10, 300, 100);
    Bar->setDbgUsedSpace(0.25);
    F.Show();
    // Legend squares at trunc(100 * 0.55 + 10) = 65.
    struct TSquare
    {
        bool Remaining;
        int X;
        TColor Colour;
    } Squares[] = {
        {false, 10, DiskUsedColour},      {false, 160, DiskFreeColour}, {true, 10, DiskUsedColour},
        {true, 110, DiskRemainingColour}, {true, 210, DiskFreeColour},
    };
    for (const TSquare& S : Squares)
    {
        Bar->SetEnableRemaining(S.Remaining);
        FormFixture::Pump();
        EXPECT_EQ(FormFixture::Pixel(F.Form(), Bar, S.X + 5, 70), S.Colour) << S.Remaining << " " << S.X;
    }
    // The bar: used to a quarter, then free.
    EXPECT_EQ(FormFixture::Pixel(F.Form(), Bar, 70, 20), DiskUsedColour);
    EXPECT_EQ(FormFixture::Pixel(F.Form(), Bar, 80, 20), DiskFreeColour);
    // The next tick measures the disk again and replaces the used share.
    Clock.Advance(3000);
    FormFixture::Pump();
    EXPECT_NE(Bar->UsedShare(), 0.25);
}

TEST(DiskInfo, SkinPiecesKeepTheirCapsInTheirPlaces)
{
    RegisterQELSkinDataKinds();
    auto Skin = ctl_tests::MakeSkin(DiskBarSkin);
    FormFixture F(240, 80);
    auto* Bar = new TKVDDiskInfo(F.Form());
    Bar->SetParent(F.Form());
    Bar->SetBounds(0, 0, 200, 60);
    Bar->SetSkinData(Skin.get());
    Bar->SetEnableRemaining(true);
    F.Show();
    ASSERT_TRUE(Bar->Skinned());
    struct TCase
    {
        double Used, Remaining;
        int X;
        int Block;
    } Cases[] = {
        // Half used: the used left cap, the used middle, the free middle, the free right cap.
        {0.5, 0, 5, 0},
        {0.5, 0, 60, 1},
        {0.5, 0, 150, 4},
        {0.5, 0, 190, 5},
        // Nothing used: the free segment with both caps over the whole width.
        {0, 0, 5, 3},
        {0, 0, 100, 4},
        {0, 0, 195, 5},
        // All used: no free piece at all.
        {1, 0, 100, 1},
        {1, 0, 195, 2},
        // A remaining span from 100 to 190 ends inside the right cap zone (184..199): the first six
        // columns of its right cap end at 190, the free cap shows after it.
        {0.5, 0.45, 150, 7},
        {0.5, 0.45, 187, 6},
        {0.5, 0.45, 195, 5},
        // A zero-width remaining span draws nothing.
        {0.5, 0, 120, 4},
    };
    for (const TCase& C : Cases)
    {
        Bar->setDbgUsedSpace(C.Used);
        Bar->setDbgRemainingSpace(C.Remaining);
        FormFixture::Pump();
        EXPECT_EQ(FormFixture::Pixel(F.Form(), Bar, C.X, 8), DiskBlock(C.Block))
            << "used " << C.Used << " remaining " << C.Remaining << " x " << C.X;
    }
    // A record with an empty picture rectangle draws the plain bar.
    auto Empty = ctl_tests::MakeSkin(
        "[SKINCONTROLS]\ncount=1\n0=KVDDiscInfo:diskinfo\n[KVDDiscInfo]\npictureindex=0\n");
    Bar->SetSkinData(Empty.get());
    Bar->setDbgUsedSpace(0.5);
    FormFixture::Pump();
    EXPECT_EQ(FormFixture::Pixel(F.Form(), Bar, 50, 10), DiskUsedColour);
}

TEST(DiskInfoView, ValueIsClampedAndDrawnAsABar)
{
    FormFixture F(240, 60);
    auto* View = new TKVDDiskInfoView(F.Form());
    View->SetParent(F.Form());
    View->SetBounds(0, 0, 200, 30);
    struct TCase
    {
        double Value;
        double Stored;
        int LastGreen, FirstRed; // inside the outlines
    } Cases[] = {{50, 50, 98, 101}, {49.9, 49.9, 96, 99}, {150, 100, 198, 200}, {-5, 0, -1, 1}};
    for (const TCase& C : Cases)
    {
        View->SetValue(C.Value);
        EXPECT_DOUBLE_EQ(View->Value(), C.Stored);
        TCanvas* P = View->Picture()->Canvas();
        if (C.LastGreen > 0)
        {
            EXPECT_EQ(P->Pixels(C.LastGreen, 15), static_cast<TColor>(0x008000)) << C.Value;
        }
        if (C.FirstRed < 199)
        {
            EXPECT_EQ(P->Pixels(C.FirstRed, 15), static_cast<TColor>(0x0000FF)) << C.Value;
        }
    }
    // The same value, or one that is not a number, builds nothing again.
    const TBitmap* Built = View->Picture();
    View->SetValue(0);
    View->SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(View->Picture(), Built);
    EXPECT_DOUBLE_EQ(View->Value(), 0);
}

TEST(DiskInfoView, AQuarterShowsTheUsedPictureFromNineToTwelve)
{
    RegisterQELSkinDataKinds();
    // Free picture block 0 (green), used picture block 1 (blue): a gauge of 16 x 16.
    auto Skin = ctl_tests::MakeSkin("[SKINCONTROLS]\ncount=1\n0=KVDDiskInfoView:diskinfoview\n[KVDDiskInfoView]\n"
                                    "pictureindex=0\nFreeRect=" +
                                    BlockRect(0) + "\nUsedRect=" + BlockRect(1) + "\n");
    FormFixture F(100, 60);
    auto* View = new TKVDDiskInfoView(F.Form());
    View->SetParent(F.Form());
    View->SetBounds(10, 10, 40, 40);
    View->SetSkinData(Skin.get());
    View->SetValue(25);
    F.Show();
    ASSERT_EQ(View->Picture()->Width(), 16);
    struct TCase
    {
        int X, Y;
        int Block;
    } Cases[] = {{4, 5, 1}, {5, 3, 1}, {12, 5, 0}, {4, 12, 0}, {12, 12, 0}};
    for (const TCase& C : Cases)
        EXPECT_EQ(FormFixture::Pixel(F.Form(), View, C.X, C.Y), DiskBlock(C.Block)) << C.X << "," << C.Y;
}

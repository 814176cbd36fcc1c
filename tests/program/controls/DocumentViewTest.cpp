// The document view on the test clock: the scroll speed, the wrap, the wheel, damaged, empty and
// missing documents, and the text drawn over the background.

#include "controls/TKVDDocumentView.h"

#include "platform/vcl/ControlTestSupport.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TPicture.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using control_tests::FormFixture;

namespace
{
// A view 200 x 60 on a form of the fixture, showing a document written into the test folder.
struct TViewFixture
{
    WinKernel::FakeClock Clock;
    FormFixture Fixture{260, 100};
    TKVDDocumentView* View;

    TViewFixture()
    {
        View = new TKVDDocumentView(Fixture.Form());
        View->SetParent(Fixture.Form());
        View->SetBounds(10, 10, 200, 60);
        View->Font()->SetName("DejaVu Sans");
        View->Font()->SetHeight(-14);
        View->Font()->SetColor(clBlack);
        Fixture.Show();
    }
    std::string Write(const std::string& Name, const std::string& Text)
    {
        const std::string Path = std::string(getenv("QEL_ROOT")) + "/" + Name;
        std::ofstream(Path, std::ios::binary) << Text;
        return Path;
    }
    void Tick(int Count = 1)
    {
        for (int I = 0; I < Count; ++I)
        {
            Clock.Advance(25);
            Application->ProcessMessages();
        }
    }
};

std::string Lines(int Count)
{
    std::string Text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}";
    for (int I = 0; I < Count; ++I)
        Text += "Line " + std::to_string(I) + "\\par ";
    return Text + "}";
}
} // namespace

TEST(DocumentView, ScrollsSixteenPixelsASecondAndWraps)
{
    TViewFixture F;
    F.View->SetFileName(F.Write("doc.rtf", Lines(3)));
    F.View->ScrollSpeed = 16;
    F.View->Execute();
    ASSERT_TRUE(F.View->Scrolling());
    ASSERT_GT(F.View->TextHeight(), 0);
    EXPECT_EQ(F.View->ScrollPosition(), -60);
    // 0.4 pixel a tick: the whole-pixel position (and with it the picture) changes every second or
    // third tick, 16 pixels in 40 ticks.
    std::vector<int> Gaps;
    int Since = 0;
    int Row = static_cast<int>(std::floor(F.View->ScrollPosition()));
    for (int I = 0; I < 40; ++I)
    {
        F.Tick();
        ++Since;
        const int Now = static_cast<int>(std::floor(F.View->ScrollPosition()));
        if (Now != Row)
        {
            Gaps.push_back(Since);
            Since = 0;
            Row = Now;
        }
    }
    EXPECT_NEAR(F.View->ScrollPosition(), -60 + 16, 1e-6);
    for (int Gap : Gaps)
        EXPECT_TRUE(Gap == 2 || Gap == 3) << Gap;
    // Past the end of the text it starts again below the view.
    F.View->ScrollSpeed = 30;
    double Highest = F.View->ScrollPosition();
    bool Wrapped = false;
    for (int I = 0; I < 1000 && !Wrapped; ++I)
    {
        F.Tick();
        Wrapped = F.View->ScrollPosition() < Highest;
        Highest = std::max(Highest, F.View->ScrollPosition());
    }
    ASSERT_TRUE(Wrapped);
    EXPECT_EQ(F.View->ScrollPosition(), -60);
    EXPECT_GT(Highest, F.View->TextHeight() - 1);
}

TEST(DocumentView, WheelStepsStopSwallowOneStepAndClamp)
{
    struct TCase
    {
        int Start, Max;
        std::vector<double> Steps;
        std::vector<int> Speeds;
    } Cases[] = {
        {1, 30, {-1, -1, -1, -1}, {0, 0, -1, -2}},
        {29, 30, {1, 1}, {30, 30}},
        {-29, 30, {-1, -1}, {-30, -30}},
        {-1, 5, {1, 1, 1}, {0, 0, 1}},
    };
    for (const TCase& C : Cases)
    {
        TKVDDocumentView View(nullptr);
        View.ScrollSpeed = C.Start;
        View.SetMaxStep(C.Max);
        std::vector<int> Speeds;
        for (double Step : C.Steps)
        {
            View.UpdateScrollSpeed(Step);
            Speeds.push_back(View.ScrollSpeed);
        }
        EXPECT_EQ(Speeds, C.Speeds) << "from " << C.Start;
    }
    // The forwarded wheel acts only while the text scrolls.
    TKVDDocumentView Idle(nullptr);
    Idle.UpdateScrollSpeedOnMouseWheel(120);
    EXPECT_EQ(Idle.ScrollSpeed, 5);
}

TEST(DocumentView, DamagedEmptyAndMissingDocuments)
{
    TViewFixture F;
#ifdef QEL_APP_DIR
    // The installed credits cut in half: the reader stops at the cut and shows the first lines.
    std::ifstream In(QEL_APP_DIR "/About.rtf", std::ios::binary);
    const std::string About((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    ASSERT_GT(About.size(), 200u);
    F.View->SetFileName(F.Write("About.rtf", About.substr(0, About.size() / 2)));
    F.View->Execute();
    EXPECT_EQ(F.View->LastParseStatus(), 3);
    EXPECT_GT(F.View->TextHeight(), 40);
    F.View->Stop();
#endif
    F.View->SetFileName(F.Write("empty.rtf", "{\\rtf1}"));
    F.View->Execute();
    EXPECT_EQ(F.View->LastParseStatus(), 0);
    EXPECT_EQ(F.View->TextHeight(), 0);
    F.Tick(3);
    // A resize while scrolling keeps the relative position; with no text there is none.
    F.View->SetBounds(10, 10, 180, 60);
    EXPECT_EQ(F.View->ScrollPosition(), -60);
    F.View->Stop();
    // A text taller than a bitmap may be is cut at the limit.
    F.View->SetFileName(F.Write("long.rtf", Lines(3000)));
    F.View->Execute();
    EXPECT_EQ(F.View->TextHeight(), TKVDDocumentView::MaxTextRows);
    F.View->Stop();
    // A missing file changes nothing: the last text stays.
    F.View->SetFileName(F.Write("none.rtf", "") + ".missing");
    F.View->Execute();
    EXPECT_EQ(F.View->TextHeight(), TKVDDocumentView::MaxTextRows);
    F.View->Stop();
}

TEST(DocumentView, DrawsBlackTextOverTheBackground)
{
    TViewFixture F;
    TBitmap Red(20, 20);
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect(TRect(0, 0, 20, 20));
    TPicture Back;
    Back.SetGraphic(&Red);
    F.View->SetPictureBack(&Back);
    F.View->SetFileName(F.Write("doc.rtf", "{\\rtf1 WWWWWWWW WWWWWWWW\\par WWWWWWWW\\par}"));
    F.View->ScrollSpeed = 30;
    F.View->Execute();
    // Bring the text into the view: from below the bottom edge up by the view's height.
    while (F.View->ScrollPosition() < -5)
        F.Tick();
    F.Fixture.Pump();
    int Dark = 0, RedPixels = 0;
    for (int Y = 0; Y < 60; Y += 2)
        for (int X = 0; X < 200; X += 2)
        {
            const TColor C = FormFixture::Pixel(F.Fixture.Form(), F.View, X, Y);
            const int R = C & 0xFF, G = (C >> 8) & 0xFF, B = (C >> 16) & 0xFF;
            Dark += R < 90 && G < 90 && B < 90;
            RedPixels += R > 200 && G < 60 && B < 60;
        }
    EXPECT_GT(Dark, 20);
    EXPECT_GT(RedPixels, 1000);
    // Nothing white shows: the text's unprinted area lets the background through.
    EXPECT_EQ(FormFixture::Pixel(F.Fixture.Form(), F.View, 199, 59) & 0xFFFFFF, static_cast<TColor>(clRed));
}

// The skinned demo form drawn from the form skin the build paints, rendered headless to PNG:
// frame, caption text and button faces come from the skin.

#include "SkinTestSupport.h"
#include "TSkinDemoForm.h"

#include "skin/TspDataSkinBevel.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinBevel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinGroupBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace skin_tests;

namespace
{
bool Near(long long Rgb, std::uint32_t Argb, int Tolerance)
{
    if (Rgb < 0)
        return false;
    for (int Shift : {0, 8, 16})
    {
        const int A = static_cast<int>((Rgb >> Shift) & 0xFF), B = static_cast<int>((Argb >> Shift) & 0xFF);
        if (std::abs(A - B) > Tolerance)
            return false;
    }
    return true;
}
} // namespace

#ifdef QEL_FORM_SKIN_FILE
TEST(SkinDemoForm, RendersFrameCaptionAndButtonsFromTheFormSkin)
{
    testing_support::ScopedTestRoot Root;
    display::UseHeadless(SIZE{1024, 768});
    auto Form = std::make_unique<TSkinDemoForm>(nullptr, QEL_FORM_SKIN_FILE);
    Form->Show();
    Pump();
    const String Png = Root.Path() + "/skin_demo.png";
    ASSERT_TRUE(display::SaveWindowImage(Form->Handle(), Png));
    EXPECT_GT(std::filesystem::file_size(Png), 1000u);
    // QEL_SKIN_DEMO_SHOT names a file to keep a copy for people to look at.
    if (const char* Keep = std::getenv("QEL_SKIN_DEMO_SHOT"))
        std::filesystem::copy_file(Png, Keep, std::filesystem::copy_options::overwrite_existing);

    TspSkinData* Skin = Form->SkinData();
    const TspSkinPicture& Picture = *Skin->Picture(0);
    const TspDataSkinFormFrame& Frame = *Skin->FormFrame();
    const HWND Window = Form->Handle();
    // A frame corner is the skin's corner as drawn (active or inactive picture).
    const RECT& FrameRect = Form->Active() ? Frame.SkinRect : Frame.InActiveSkinRect;
    EXPECT_TRUE(Near(PixelAt(Window, 6, 3), Picture.Pixel(FrameRect.left + 6, FrameRect.top + 3), 2));
    EXPECT_TRUE(
        Near(PixelAt(Window, 3, Form->Height() - 4), Picture.Pixel(FrameRect.left + 3, FrameRect.bottom - 4), 2));

    // Caption text: light pixels on the dark caption bar, between its left end and the buttons.
    int Light = 0;
    for (int Y = Frame.CaptionRect.top; Y < Frame.CaptionRect.bottom; ++Y)
        for (int X = Frame.CaptionRect.left; X < 200; ++X)
            if (Near(PixelAt(Window, X, Y), 0xFFFFFF, 60))
                ++Light;
    EXPECT_GT(Light, 40);
    // The close button's picture at the caption's right end.
    const TspSkinStdButtonObject* Close = Form->SkinForm()->FindButton(cmClose);
    ASSERT_NE(Close, nullptr);
    EXPECT_TRUE(Near(PixelAt(Window, Close->ObjectRect.left + 3, Close->ObjectRect.top + 9),
                     Picture.Pixel(Frame.CloseButtonRect.left + 3, Frame.CloseButtonRect.top + 9), 2));

    // Button faces: the face gradient of the normal and the disabled pictures, matched by row.
    const auto* ButtonRecord = Form->OKButton()->SkinRecordAs<TspDataSkinButtonControl>();
    ASSERT_NE(ButtonRecord, nullptr);
    RECT W{};
    GetWindowRect(Window, &W);
    auto ControlPixel = [&](TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        return PixelAt(Window, P.x - W.left, P.y - W.top);
    };
    const RECT& Normal = ButtonRecord->SkinRect;
    const RECT& Disabled = ButtonRecord->DisabledSkinRect;
    EXPECT_TRUE(Near(ControlPixel(Form->OKButton(), 8, 3), Picture.Pixel(Normal.left + 8, Normal.top + 3), 12));
    EXPECT_TRUE(Near(ControlPixel(Form->ApplyButton(), 8, 3), Picture.Pixel(Disabled.left + 8, Disabled.top + 3), 12));
    EXPECT_FALSE(Near(ControlPixel(Form->OKButton(), 8, 3), Picture.Pixel(Disabled.left + 8, Disabled.top + 3), 2));
    // The client area in the skin's face colour: right of the buttons, where no control stands.
    const auto Face = static_cast<std::uint32_t>(Skin->SkinColors().cBtnFace);
    EXPECT_TRUE(Near(ControlPixel(Form.get(), Form->ClientWidth() - 4, 250),
                     0xFF000000u | ((Face & 0xFF) << 16) | (Face & 0xFF00) | ((Face >> 16) & 0xFF), 2));
    Form.reset();
    Pump();
}

// The screen skin is dark and has no records for check boxes, group boxes and labels: their plain
// look lies on the skin's face and writes its captions in the skin's text colour, light on dark.
TEST(SkinDemoForm, CaptionsOfThePlainLookReadOnADarkSkin)
{
    testing_support::ScopedTestRoot Root;
    display::UseHeadless(SIZE{1024, 768});
    auto Form = std::make_unique<TSkinDemoForm>(nullptr, QEL_SCREEN_SKIN_FILE);
    Form->Show();
    Pump();
    ASSERT_FALSE(Form->CheckBox(1)->Skinned());
    ASSERT_FALSE(Form->Options()->Skinned());
    RECT W{};
    GetWindowRect(Form->Handle(), &W);
    // Light pixels (the skin's text colour, smoothed at the edges) in a part of a control.
    auto LightPixels = [&](TControl* C, int Left, int Top, int Right, int Bottom) {
        int Count = 0;
        for (int Y = Top; Y < Bottom; ++Y)
            for (int X = Left; X < Right; ++X)
            {
                const TPoint P = C->ClientToScreen(TPoint(X, Y));
                const long long Rgb = PixelAt(Form->Handle(), P.x - W.left, P.y - W.top);
                if (Rgb >= 0 && std::min({(Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF}) >= 0xB0)
                    ++Count;
            }
        return Count;
    };
    TspSkinCheckRadioBox* Check = Form->CheckBox(1);
    EXPECT_GT(LightPixels(Check, 20, 0, Check->Width(), Check->Height()), 30) << "check box caption";
    EXPECT_GT(LightPixels(Form->Options(), 8, 0, 60, 14), 20) << "group box title";
    Form.reset();
    Pump();
}

TEST(SkinDemoForm, FormSkinHasTheBevelRecordASkinnedBevelDrawsFrom)
{
    SkinFixture F;
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(QEL_FORM_SKIN_FILE);
    auto* Bevel = new TspSkinBevel(F.Form.get());
    Bevel->SetParent(F.Form.get());
    Bevel->SetBounds(10, 10, 60, 40);
    Bevel->SetSkinData(&Skin);
    ASSERT_TRUE(Bevel->Skinned());
    const TspDataSkinBevel* Record = Bevel->SkinRecord();
    EXPECT_NE(Record->DarkColor, Record->LightColor);
    F.Show();
    auto Argb = [](int Color) {
        const auto C = static_cast<std::uint32_t>(Color);
        return 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
    };
    // A lowered box: the dark line at the top left, the light one at the bottom right.
    EXPECT_TRUE(Near(F.At(Bevel, 0, 20), Argb(Record->DarkColor), 2));
    EXPECT_TRUE(Near(F.At(Bevel, 59, 20), Argb(Record->LightColor), 2));
    // The record gives no size: the bevel keeps the one it was given.
    EXPECT_EQ(Bevel->Height(), 40);
}
#endif

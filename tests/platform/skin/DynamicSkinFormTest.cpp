// The skinned form frame: drawn from the skin's form frame, client area inside it, caption
// buttons that act on release, minimum size, and switching skins on a live form.

#include "SkinTestSupport.h"

#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "vcl/TMenuItem.h"
#include "vcl/TSizeConstraints.h"

#include <gtest/gtest.h>

using namespace skin_tests;

namespace
{
// A caption button that, like a form's own replacement, runs its own handler instead of the
// command.
class CountingButton : public TspSkinStdButtonObject
{
public:
    using TspSkinStdButtonObject::TspSkinStdButtonObject;
    int Clicks = 0;

protected:
    void ButtonClick() override { ++Clicks; }
};

long long WindowAt(SkinFixture& F, int X, int Y)
{
    return PixelAt(F.Form->Handle(), X, Y);
}

void ClickWindowPoint(SkinFixture& F, int X, int Y)
{
    RECT W{};
    GetWindowRect(F.Form->Handle(), &W);
    WinInput::InjectMouseMove(W.left + X, W.top + Y);
    Pump();
    SkinFixture::Button(true);
    SkinFixture::Button(false);
}
} // namespace

TEST(DynamicSkinForm, FrameCaptionAndClientComeFromTheSkin)
{
    SkinFixture F;
    F.Form->SetBorderStyle(bsSizeable);
    F.Form->SetCaption("Skinned");
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetSkinData(F.Skin.get());
    auto* B = new TspSkinButton(F.Form.get());
    B->SetParent(F.Form.get());
    B->SetBounds(0, 0, 40, 20);
    B->SetSkinData(F.Skin.get());
    F.Show();

    // The client area lies inside the frame's border (4) and caption (20).
    EXPECT_TRUE(F.Form->CustomFrame());
    EXPECT_EQ(F.Form->ClientOffset(), TPoint(4, 20));
    EXPECT_EQ(F.Form->ClientWidth(), 300 - 8);
    EXPECT_EQ(F.Form->ClientHeight(), 200 - 24);
    // Frame corners and edges stretched to the window, caption band in its colour, the form's
    // own colour in the client area, and a button at the client's origin.
    EXPECT_EQ(WindowAt(F, 1, 1), FrameColor);
    EXPECT_EQ(WindowAt(F, 298, 198), FrameColor);
    EXPECT_EQ(WindowAt(F, 1, 100), FrameColor);
    EXPECT_EQ(WindowAt(F, 150, 3), CaptionColor);
    const auto Face = static_cast<std::uint32_t>(F.Skin->SkinColors().cBtnFace);
    EXPECT_EQ(WindowAt(F, 150, 120), ((Face & 0xFF) << 16) | (Face & 0xFF00) | ((Face >> 16) & 0xFF));
    EXPECT_EQ(WindowAt(F, 6, 22), ButtonNormal);
    // The close button at the caption's right end (buttons offset 4 inside the border).
    TspSkinStdButtonObject* Close = SkinForm->FindButton(cmClose);
    ASSERT_NE(Close, nullptr);
    EXPECT_EQ(Close->ObjectRect.right, 300 - 4 - 4);
    EXPECT_EQ(WindowAt(F, Close->ObjectRect.left + 6, Close->ObjectRect.top + 6), CloseColor);

    // A borderless form keeps its whole window and only the component's own minimum size.
    F.Form->SetBorderStyle(bsNone);
    EXPECT_FALSE(F.Form->CustomFrame());
    EXPECT_EQ(F.Form->Constraints()->MinWidth(), 0);
    F.Form->SetBorderStyle(bsSizeable);
    EXPECT_TRUE(F.Form->CustomFrame());
    EXPECT_EQ(F.Form->Constraints()->MinWidth(), 150);
    // Without a skin the form's own frame comes back.
    SkinForm->SetSkinData(nullptr);
    EXPECT_FALSE(F.Form->CustomFrame());
    EXPECT_EQ(F.Form->ClientOffset(), TPoint(F.Form->FrameWidth(), F.Form->FrameWidth() + F.Form->CaptionHeight()));
    EXPECT_EQ(F.Form->Color(), clWhite);
}

// A form's own least size (a message box's) holds under the skin, which only raises it, and is
// the form's again without the skin.
TEST(DynamicSkinForm, FormKeepsItsOwnSizeLimits)
{
    SkinFixture F;
    F.Form->SetBorderStyle(bsDialog);
    F.Form->Constraints()->SetMinWidth(280);
    F.Form->Constraints()->SetMinHeight(60);
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetSkinData(F.Skin.get());
    // The form's 280 wide, the skin's 90 high (its minimum is 150 x 90).
    F.Form->SetBounds(40, 40, 50, 50);
    EXPECT_EQ(F.Form->Width(), 280);
    EXPECT_EQ(F.Form->Height(), 90);
    SkinForm->SetSkinData(nullptr);
    EXPECT_EQ(F.Form->Constraints()->MinWidth(), 280);
    EXPECT_EQ(F.Form->Constraints()->MinHeight(), 60);
}

TEST(DynamicSkinForm, CaptionButtonsActOnReleaseAndCanBeReplaced)
{
    SkinFixture F;
    F.Form->SetBorderStyle(bsSizeable);
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetSkinData(F.Skin.get());
    F.Show();
    const int CloseIndex = 0;
    ASSERT_EQ(SkinForm->Buttons(CloseIndex)->Command(), cmClose);
    auto Replacement = std::make_unique<CountingButton>(SkinForm, cmClose);
    CountingButton* Counter = Replacement.get();
    SkinForm->ReplaceButton(CloseIndex, std::move(Replacement));
    const TRect R = Counter->ObjectRect;
    ASSERT_GT(R.Width(), 0);

    // Pressed and released over the button: one click. Pressed over it, released elsewhere: none.
    ClickWindowPoint(F, R.left + 5, R.top + 5);
    EXPECT_EQ(Counter->Clicks, 1);
    RECT W{};
    GetWindowRect(F.Form->Handle(), &W);
    WinInput::InjectMouseMove(W.left + R.left + 5, W.top + R.top + 5);
    SkinFixture::Button(true);
    WinInput::InjectMouseMove(W.left + 100, W.top + 8);
    Pump();
    SkinFixture::Button(false);
    EXPECT_EQ(Counter->Clicks, 1);
    EXPECT_TRUE(F.Form->Visible());

    // The standard close button closes the form.
    SkinForm->ReplaceButton(CloseIndex, std::make_unique<TspSkinStdButtonObject>(SkinForm, cmClose));
    ClickWindowPoint(F, R.left + 5, R.top + 5);
    EXPECT_FALSE(F.Form->Visible());
}

TEST(DynamicSkinForm, MinimumSizeMaximizeAndSystemMenu)
{
    SkinFixture F;
    F.Form->SetBorderStyle(bsSizeable);
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetMinWidth(200);
    SkinForm->SetSkinData(F.Skin.get());
    // The larger of the component's and the skin's minimum (150 x 90).
    F.Form->SetBounds(40, 40, 50, 50);
    EXPECT_EQ(F.Form->Width(), 200);
    EXPECT_EQ(F.Form->Height(), 90);

    int Maximized = 0;
    SkinForm->OnMaximize = [&](TObject*) { ++Maximized; };
    F.Show();
    SkinForm->DoCommand(cmMaximize);
    EXPECT_EQ(SkinForm->WindowState(), wsMaximized);
    EXPECT_EQ(Maximized, 1);
    SkinForm->RestoreAll();
    EXPECT_EQ(SkinForm->WindowState(), wsNormal);

    ASSERT_NE(SkinForm->FindSysMenuItem("DSF_MAXITEM"), nullptr);
    SkinForm->FindSysMenuItem("DSF_MAXITEM")->Click();
    EXPECT_EQ(SkinForm->WindowState(), wsMaximized);
    EXPECT_EQ(SkinForm->FindSysMenuItem("DSF_NOSUCHITEM"), nullptr);
}

TEST(DynamicSkinForm, ChangingTheSkinOnALiveFormMovesItsControlsToTheNewSkin)
{
    SkinFixture F;
    TspCompressedStoredSkin OtherStored(nullptr);
    MakeSkin(OtherStored, 0x0F0F0F);
    TspSkinData Other(nullptr);
    Other.LoadCompressedStoredSkin(&OtherStored);
    F.Form->SetBorderStyle(bsSizeable);
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetSkinData(F.Skin.get());
    auto* B = new TspSkinButton(F.Form.get());
    B->SetParent(F.Form.get());
    B->SetBounds(10, 10, 40, 20);
    B->SetSkinData(F.Skin.get());
    F.Show();
    ASSERT_EQ(WindowAt(F, 1, 1), FrameColor);

    SkinForm->SetSkinData(&Other);
    Pump();
    EXPECT_EQ(B->SkinData(), &Other);
    EXPECT_EQ(WindowAt(F, 1, 1), FrameColor ^ 0x0F0F0F);
    EXPECT_EQ(F.At(B, 5, 5), ButtonNormal ^ 0x0F0F0F);
    // The other skin goes before the form: everything falls back to the plain look safely.
    SkinForm->SetSkinData(nullptr);
    B->SetSkinData(nullptr);
}

TEST(DynamicSkinForm, KeysReachItsShortCutEventBeforeTheFormsShortcuts)
{
    SkinFixture F;
    F.Form->SetBorderStyle(bsSizeable);
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetSkinData(F.Skin.get());
    auto* B = new TspSkinButton(F.Form.get());
    B->SetParent(F.Form.get());
    B->SetSkinData(F.Skin.get());
    int Escapes = 0;
    SkinForm->OnShortCut = [&](TMessage& Msg, bool& Handled) {
        if (Msg.WParam == VK_ESCAPE)
        {
            ++Escapes;
            Handled = true;
        }
    };
    F.Show();
    B->SetFocus();
    Pump();
    WinInput::InjectKey(VK_ESCAPE, true);
    WinInput::InjectKey(VK_ESCAPE, false);
    Pump();
    EXPECT_EQ(Escapes, 1);
    // Freed, the skin form gives the form's shortcut event back.
    delete SkinForm;
    EXPECT_FALSE(F.Form->OnShortCut);
    EXPECT_FALSE(F.Form->CustomFrame());
}

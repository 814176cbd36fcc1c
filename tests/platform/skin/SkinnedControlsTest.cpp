// Skinned controls on the headless display: pictures taken from the skin, the change broadcast,
// run-time record switching, and the lifetimes of controls and skins.

#include "SkinTestSupport.h"

#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinLabel.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TImageList.h"
#include "vcl/TLabel.h"
#include "win/Activation.h"

#include <gtest/gtest.h>

using namespace skin_tests;

namespace
{
TspSkinButton* PlaceButton(SkinFixture& F, TspSkinData* Skin, const String& Name = "button")
{
    auto* B = new TspSkinButton(F.Form.get());
    B->SetParent(F.Form.get());
    B->SetBounds(20, 20, 90, 30);
    B->SetSkinDataName(Name);
    B->SetSkinData(Skin);
    return B;
}
} // namespace

TEST(SkinButton, DrawsTheRecordPictureOfItsStateAndNameStretchedToItsSize)
{
    SkinFixture F;
    TspSkinButton* B = PlaceButton(F, F.Skin.get());
    F.Show();
    EXPECT_EQ(B->SkinIndex(), 0);
    // The 30 x 20 picture covers all 90 x 30 pixels of the button.
    EXPECT_EQ(F.At(B, 1, 1), ButtonNormal);
    EXPECT_EQ(F.At(B, 88, 28), ButtonNormal);
    SkinFixture::MoveTo(B, 45, 15);
    EXPECT_EQ(F.At(B, 5, 5), ButtonActive);
    SkinFixture::Button(true);
    EXPECT_EQ(F.At(B, 5, 5), ButtonDown);
    SkinFixture::Button(false);
    EXPECT_EQ(F.At(B, 5, 5), ButtonActive);

    // Switching the record at run time (a pause button showing its paused picture).
    B->SetSkinDataName("btnpaused");
    Pump();
    EXPECT_EQ(F.At(B, 5, 5), PausedColor);
    // A record of another kind under the name counts as none: the plain look.
    B->SetSkinDataName("notabutton");
    Pump();
    EXPECT_EQ(B->SkinIndex(), -1);
    EXPECT_NE(F.At(B, 5, 5), ButtonActive);
}

TEST(SkinButton, FixedSizePictureGivesTheButtonItsSizeUnlessUseSkinSizeIsOff)
{
    SkinFixture F;
    TspSkinButton* B = PlaceButton(F, F.Skin.get(), "btnfixed");
    EXPECT_EQ(B->Width(), 30);
    EXPECT_EQ(B->Height(), 20);
    B->SetUseSkinSize(false);
    B->SetBounds(0, 0, 70, 25);
    EXPECT_EQ(B->Width(), 70);
}

TEST(SkinButton, GroupButtonsKeepOneDown)
{
    SkinFixture F;
    TspSkinButton* A = PlaceButton(F, F.Skin.get());
    TspSkinButton* B = PlaceButton(F, F.Skin.get());
    B->SetLeft(150);
    A->SetGroupIndex(1);
    B->SetGroupIndex(1);
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    A->SetDown(true);
    F.Show();
    EXPECT_EQ(F.At(A, 5, 5), ButtonDown);
    SkinFixture::MoveTo(B, 10, 10);
    SkinFixture::Button(true);
    SkinFixture::Button(false);
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(B->Down());
    EXPECT_FALSE(A->Down());
    // Without AllowAllUp the down button stays down.
    B->SetDown(false);
    EXPECT_TRUE(B->Down());
}

// A focused button takes Space and Enter as a push button does: Space shows it pressed and clicks
// when it is let go (once, however long it is held), Enter clicks at once. Keys that came down
// elsewhere, and Space with the focus gone before the release, click nothing.
TEST(SkinButton, FocusedButtonClicksOnSpaceReleaseAndOnEnter)
{
    SkinFixture F;
    TspSkinButton* B = PlaceButton(F, F.Skin.get());
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    F.Show();
    // The pointer away from the buttons: their look is the keys' alone.
    SkinFixture::MoveTo(F.Form.get(), 280, 180);
    SetForegroundWindow(F.Form->Handle());
    B->SetFocus();
    Pump();
    ASSERT_TRUE(B->Focused());
    const auto Key = [](UINT Vk, bool Down) {
        WinInput::InjectKey(Vk, Down);
        Pump();
    };

    Key(VK_SPACE, true);
    Key(VK_SPACE, true); // held: the key repeats
    EXPECT_EQ(F.At(B, 5, 5), ButtonDown);
    EXPECT_EQ(Clicks, 0);
    Key(VK_SPACE, false);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(F.At(B, 5, 5), ButtonNormal);

    Key(VK_RETURN, true);
    EXPECT_EQ(Clicks, 2);
    Key(VK_RETURN, false);
    EXPECT_EQ(Clicks, 2);

    // Space held while the focus goes: no click at the release, the button no longer pressed.
    TspSkinButton* Other = PlaceButton(F, F.Skin.get());
    Other->SetLeft(150);
    Pump();
    Key(VK_SPACE, true);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(F.At(B, 5, 5), ButtonNormal);
    Key(VK_SPACE, false);
    EXPECT_EQ(Clicks, 2);
    // A release without its press (the press went elsewhere) clicks nothing either.
    B->SetFocus();
    Pump();
    Key(VK_SPACE, false);
    EXPECT_EQ(Clicks, 2);
}

TEST(SkinChange, ReloadingTheSkinRepaintsEverySubscribedControl)
{
    SkinFixture F;
    TspSkinButton* B = PlaceButton(F, F.Skin.get());
    auto* L = new TspSkinStdLabel(F.Form.get());
    L->SetParent(F.Form.get());
    L->SetSkinData(F.Skin.get());
    EXPECT_EQ(L->Font()->Color(), 0x0000FF);
    EXPECT_EQ(L->Font()->Height(), 17);
    F.Show();
    ASSERT_EQ(F.At(B, 5, 5), ButtonNormal);

    TspCompressedStoredSkin Other(nullptr);
    MakeSkin(Other, 0x0F0F0F);
    F.Skin->LoadCompressedStoredSkin(&Other);
    Pump();
    EXPECT_EQ(F.At(B, 5, 5), ButtonNormal ^ 0x0F0F0F);

    // A cleared skin: controls fall back to their own look and fonts.
    F.Skin->ClearAll();
    Pump();
    EXPECT_EQ(B->SkinIndex(), -1);
    EXPECT_NE(F.At(B, 5, 5), ButtonNormal ^ 0x0F0F0F);
    EXPECT_EQ(L->Font()->Height(), L->DefaultFont()->Height());
}

TEST(SkinLifetime, ControlsAndSkinsMayGoInEitherOrder)
{
    SkinFixture F;
    // The control first: the skin must not call it afterwards.
    TspSkinButton* B = PlaceButton(F, F.Skin.get());
    F.Show();
    delete B;
    F.Skin->ClearAll();
    F.Skin->LoadCompressedStoredSkin(&F.FStored);

    // The skin first: the controls forget it and draw unskinned.
    TspSkinButton* C = PlaceButton(F, F.Skin.get());
    auto* L = new TspSkinStdLabel(F.Form.get());
    L->SetSkinData(F.Skin.get());
    auto* SkinForm = new TspDynamicSkinForm(F.Form.get());
    SkinForm->SetSkinData(F.Skin.get());
    Pump();
    F.Skin.reset();
    EXPECT_EQ(C->SkinData(), nullptr);
    EXPECT_EQ(C->SkinIndex(), -1);
    EXPECT_EQ(L->SkinData(), nullptr);
    EXPECT_EQ(SkinForm->SkinData(), nullptr);
    EXPECT_FALSE(F.Form->CustomFrame());
    C->Repaint();
    Pump();

    // A skin owned by the form it skins goes with the form, whatever the order of components.
    auto Form = std::make_unique<TForm>(nullptr);
    auto* OwnedButton = new TspSkinButton(Form.get());
    auto* OwnedSkin = new TspSkinData(Form.get());
    OwnedSkin->LoadCompressedStoredSkin(&F.FStored);
    OwnedButton->SetSkinData(OwnedSkin);
    (new TspDynamicSkinForm(Form.get()))->SetSkinData(OwnedSkin);
    Form->Show();
    Pump();
    Form.reset();
    Pump();
}

TEST(SkinButton, GlyphFromItsImageListAndAListFreedFirstIsForgotten)
{
    SkinFixture F;
    auto Images = std::make_unique<TImageList>(nullptr, 16, 16);
    TBitmap Red(16, 16);
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    Images->Add(&Red, nullptr);
    TspSkinButton* B = PlaceButton(F, F.Skin.get());
    B->SetImageList(Images.get());
    B->SetImageIndex(0);
    B->SetMargin(4);
    F.Show();
    // The glyph sits Margin pixels in, centred across the button.
    EXPECT_EQ(F.At(B, 4 + 8, 15), 0xFF0000);
    EXPECT_EQ(F.At(B, 1, 15), ButtonNormal);
    Images.reset();
    EXPECT_EQ(B->ImageList(), nullptr);
    B->Repaint();
    Pump();
    EXPECT_EQ(F.At(B, 4 + 8, 15), ButtonNormal);
}

TEST(SkinLabel, TextOnTheRecordsBackgroundAlignedInItsClientPart)
{
    SkinFixture F;
    auto* L = new TspSkinLabel(F.Form.get());
    L->SetParent(F.Form.get());
    L->SetBounds(10, 10, 200, 24);
    L->SetSkinData(F.Skin.get());
    L->SetCaption("WWWW");
    L->SetAlignment(taRightJustify);
    F.Show();
    EXPECT_EQ(F.At(L, 1, 1), PanelColor);
    // Black text at the right end, none at the left.
    int Left = 0, Right = 0;
    for (int Y = 2; Y < 22; ++Y)
        for (int X = 2; X < 198; ++X)
            if (F.At(L, X, Y) == 0x000000)
                ++(X < 100 ? Left : Right);
    EXPECT_EQ(Left, 0);
    EXPECT_GT(Right, 20);
}

TEST(SkinButton, TransparentPartsOfThePictureShowWhatLiesBehind)
{
    SkinFixture F;
    auto* Behind = new TLabel(F.Form.get());
    Behind->SetParent(F.Form.get());
    Behind->SetAutoSize(false);
    Behind->SetTransparent(false);
    Behind->SetColor(clRed);
    Behind->SetBounds(0, 0, 100, 60);
    TspSkinButton* B = PlaceButton(F, F.Skin.get(), "btnhole");
    F.Show();
    ASSERT_EQ(B->Width(), 30);
    EXPECT_EQ(F.At(B, 15, 10), 0xFF0000) << "the label below shows through the hole";
    EXPECT_EQ(F.At(B, 2, 2), ButtonNormal);
}

// Skinned panel, check and radio boxes, gauge and track bar: pictures from their records and the
// values they keep.

#include "SkinTestSupport.h"

#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinGauge.h"
#include "skin/TspSkinGroupBox.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinTrackBar.h"

#include <gtest/gtest.h>

using namespace skin_tests;

namespace
{
template <class T>
T* Place(SkinFixture& F, TWinControl* Parent, int X, int Y, int W, int H)
{
    auto* C = new T(F.Form.get());
    C->SetParent(Parent);
    C->SetBounds(X, Y, W, H);
    C->SetSkinData(F.Skin.get());
    return C;
}

void Click(TControl* Control, int X, int Y)
{
    SkinFixture::MoveTo(Control, X, Y);
    SkinFixture::Button(true);
    SkinFixture::Button(false);
}
} // namespace

TEST(SkinPanel, FramePictureAndSkinFaceBehindItsControls)
{
    SkinFixture F;
    auto* P = Place<TspSkinPanel>(F, F.Form.get(), 10, 10, 200, 100);
    auto* G = Place<TspSkinGroupBox>(F, F.Form.get(), 10, 120, 200, 60);
    G->SetCaption("Group");
    auto* Gauge = Place<TspSkinGauge>(F, P, 10, 10, 100, 20);
    F.Show();
    EXPECT_EQ(F.At(P, 100, 50), PanelColor);
    EXPECT_EQ(Gauge->SkinIndex(), F.Skin->GetControlIndex("gauge"));
    // No "groupbox" record in this skin: the group box draws its own frame, the children sit
    // below its caption.
    EXPECT_EQ(G->SkinIndex(), -1);
    EXPECT_GT(G->ClientRect().top, 8);
}

TEST(SkinCheckRadioBox, ClicksToggleChecksAndRadioGroupsKeepOne)
{
    SkinFixture F;
    auto* Check = Place<TspSkinCheckRadioBox>(F, F.Form.get(), 10, 10, 120, 20);
    auto* R1 = Place<TspSkinCheckRadioBox>(F, F.Form.get(), 10, 40, 120, 20);
    auto* R2 = Place<TspSkinCheckRadioBox>(F, F.Form.get(), 10, 70, 120, 20);
    auto* Other = Place<TspSkinCheckRadioBox>(F, F.Form.get(), 10, 100, 120, 20);
    for (auto* R : {R1, R2, Other})
        R->SetRadio(true);
    Other->SetGroupIndex(2);
    Other->SetChecked(true);
    int Changes = 0;
    Check->OnChange = [&](TObject*) { ++Changes; };
    F.Show();
    EXPECT_EQ(R1->SkinDataName(), "radiobox");
    // The box picture sits at the left, centred across the control.
    EXPECT_EQ(F.At(Check, 5, 10), UncheckedColor);
    Click(Check, 50, 10);
    EXPECT_TRUE(Check->Checked());
    EXPECT_EQ(F.At(Check, 5, 10), CheckedColor);
    Click(Check, 50, 10);
    EXPECT_FALSE(Check->Checked());
    EXPECT_EQ(Changes, 2);

    Click(R1, 50, 10);
    Click(R2, 50, 10);
    Click(R2, 50, 10);
    EXPECT_FALSE(R1->Checked());
    EXPECT_TRUE(R2->Checked());
    EXPECT_TRUE(Other->Checked()) << "another group keeps its choice";
}

TEST(SkinGauge, FillsTheProgressAreaInProportionAndClampsItsValue)
{
    SkinFixture F;
    auto* G = Place<TspSkinGauge>(F, F.Form.get(), 10, 10, 204, 20);
    G->SetValue(25);
    F.Show();
    // Progress area: 2 pixels in from each edge, 200 wide; a quarter of it filled.
    EXPECT_EQ(F.At(G, 10, 10), GaugeFill);
    EXPECT_EQ(F.At(G, 51, 10), GaugeFill);
    EXPECT_EQ(F.At(G, 53, 10), GaugeBack);
    EXPECT_EQ(F.At(G, 1, 10), GaugeBack);
    G->SetValue(500);
    EXPECT_EQ(G->Value(), 100);
    G->SetValue(-5);
    EXPECT_EQ(G->Value(), 0);
    G->SetMaxValue(0);
    EXPECT_EQ(G->Percent(), 0);
}

TEST(SkinTrackBar, ThumbFollowsPositionMouseAndKeys)
{
    SkinFixture F;
    auto* T = Place<TspSkinTrackBar>(F, F.Form.get(), 10, 10, 108, 30);
    T->SetMax(10);
    int Changes = 0;
    T->OnChange = [&](TObject*) { ++Changes; };
    // The skin gives the thickness: the thicker of track (6) and thumb (14).
    EXPECT_EQ(T->Height(), 14);
    F.Show();
    // Thumb centres run from 2 + 4 to 108 - 2 - 4: position 0 at x 6.
    EXPECT_EQ(T->ThumbRect(), TRect(2, 0, 10, 14));
    EXPECT_EQ(F.At(T, 5, 7), ThumbColor);
    EXPECT_EQ(F.At(T, 50, 7), TrackColor);

    Click(T, 54, 7);
    EXPECT_EQ(T->Position(), 5);
    EXPECT_EQ(F.At(T, 54, 7), ThumbColor);
    SkinFixture::MoveTo(T, 54, 7);
    SkinFixture::Button(true);
    SkinFixture::MoveTo(T, 200, 7);
    SkinFixture::Button(false);
    EXPECT_EQ(T->Position(), 10) << "dragging past the end stops at Max";
    T->SetPosition(42);
    EXPECT_EQ(T->Position(), 10);
    T->SetMin(11);
    EXPECT_EQ(T->Position(), 11);
    EXPECT_GE(Changes, 3);
}

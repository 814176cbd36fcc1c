/*
 * Loads the screen skin and the form skin from QEL_SKINS_DIR and checks that what is looked up in
 * them by name is there and usable. The tests register the record kinds, load one skin into a
 * fresh TspSkinData, turn a name into an index with GetControlIndex and cast what CtrlList returns
 * to the expected record type. A record's picture index then leads on to the picture itself. The
 * last test goes further and draws a combo box with the form skin, judging the result by its
 * pixels.
 */
#include "controls/SkinDataKinds.h"
#include "controls/TKVDBoundlessSliderSkinData.h"
#include "controls/TKVDDiskInfoSkinData.h"
#include "controls/TKVDDiskInfoViewSkinData.h"
#include "controls/TKVDFormShadow.h"
#include "controls/TKVDFormShadowSkinData.h"
#include "controls/TKVDMaskSpinSkinData.h"
#include "controls/TKVDMultyTrimSkinData.h"
#include "platform/vcl/ControlTestSupport.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinEdit.h"
#include "vcl/TStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#ifdef QEL_SKINS_DIR
TEST(DefaultSkins, ScreenSkinHoldsTheAreasAndRecordsTheWindowsUse)
{
    // Done before the load, so that the loaded records can have the TKVD types the casts below ask
    // for.
    RegisterQELSkinDataKinds();
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(String(QEL_SKINS_DIR) + "/skin_screen.ini");
    ASSERT_GE(Skin.PictureCount(), 2);
    for (const char* Area : {"timearea", "rectimearea", "statearea", "chnamearea", "playerwindowarea", "chpresentarea",
                             "chaddarea", "chnotaddarea", "fscrtimearea", "stateareafscr", "chnameareafscr"})
    {
        // Starts as all zeros, so an area that is reported as found but never filled in still
        // fails the size check.
        RECT R{};
        EXPECT_TRUE(Skin.GetAreaRect(Area, R)) << Area;
        EXPECT_TRUE(R.right > R.left && R.bottom > R.top) << Area;
    }
    for (const char* Name : {"slvolume", "slplay", "slvolumefscr", "slplayfscr"})
    {
        const int I = Skin.GetControlIndex(Name);
        // Index 0 is a valid record and -1 means none, hence the comparison with 0 before CtrlList
        // is given the index.
        ASSERT_GE(I, 0) << Name;
        auto* Trim = dynamic_cast<TKVDMultyTrimSkinData*>(Skin.CtrlList(I));
        ASSERT_NE(Trim, nullptr) << Name;
        EXPECT_GT(Trim->SmallButtonRect.right, Trim->SmallButtonRect.left);
        EXPECT_GT(Trim->SelectionRect.right, Trim->SelectionRect.left);
        EXPECT_GT(Trim->FadeRect.right, Trim->FadeRect.left);
        // rfind with position 0 matches only at the start of the name: "slplay" and "slplayfscr"
        // must have 6, "slvolume" and "slvolumefscr" 0.
        EXPECT_EQ(Trim->YForThumb, String(Name).rfind("slplay", 0) == 0 ? 6 : 0);
        EXPECT_NE(Skin.Picture(Trim->PictureIndex), nullptr);
    }
    for (const char* Name : {"btnpause", "btnpaused", "btnpausefscr", "btnpausedfscr", "btnmuteon", "btnmuteoff",
                             "btnmuteonfscr", "btnmuteofffscr", "btnminimize", "time", "rectime", "statelabel",
                             "chnamelabel", "timefscr", "statelabelfscr", "chnamelabelfscr", "flatpanel", "fscrpanel"})
        EXPECT_GE(Skin.GetControlIndex(Name), 0) << Name;
    // The full-screen bar's buttons, by the names the bar asks for.
    for (const char* Name :
         {"btnplayfscr", "btnstopfscr", "btnrecordfscr", "btntimeshiftfscr", "btnchanelupfscr", "btnchaneldownfscr",
          "btnprevchannelfscr", "btnprevfilefscr", "btnnextfilefscr", "btnfilesfscr"})
        EXPECT_GE(Skin.GetControlIndex(Name), 0) << Name;
    // Here the absence is the requirement: adding a record of this name to the screen skin breaks
    // the test.
    EXPECT_EQ(Skin.GetControlIndex("FormNoShadow"), -1);
    ASSERT_NE(Skin.FormFrame(), nullptr);
    // Small enough for the screen window's compact view.
    EXPECT_EQ(Skin.FormFrame()->MinWidth, 240);
    EXPECT_EQ(Skin.FormFrame()->MinHeight, 180);
}

TEST(DefaultSkins, FormSkinHoldsFrameAndControlRecords)
{
    RegisterQELSkinDataKinds();
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(String(QEL_SKINS_DIR) + "/skin_main.ini");
    ASSERT_NE(Skin.FormFrame(), nullptr);
    ASSERT_NE(Skin.MenuItem(), nullptr);
    ASSERT_NE(Skin.Hint(), nullptr);
    for (const char* Name :
         {"button", "resizebutton", "edit", "combobox", "checkbox", "radiobox", "vscrollbar", "hscrollbar", "gauge",
          "trackbar", "tab", "panel", "groupbox", "listview", "vupdown", "stdlabel", "stdlabeldis", "stdlabelerr"})
        EXPECT_GE(Skin.GetControlIndex(Name), 0) << Name;
    auto* Button = dynamic_cast<TspDataSkinButtonControl*>(Skin.CtrlList(Skin.GetControlIndex("button")));
    ASSERT_NE(Button, nullptr);
    const TspSkinPicture* P = Skin.Picture(Button->PictureIndex);
    ASSERT_NE(P, nullptr);
    // Takes a point 40 right and 12 down from the button's corner in the skin picture; the top
    // byte of that pixel must be 255.
    EXPECT_EQ(P->Pixel(Button->SkinRect.left + 40, Button->SkinRect.top + 12) >> 24, 255u);
    // The form shadow's record: a mask, and a colour picture of exactly the mask's size.
    auto* Shadow = dynamic_cast<TKVDFormShadowSkinData*>(Skin.CtrlList(Skin.GetControlIndex("FormShadow")));
    ASSERT_NE(Shadow, nullptr);
    const TspSkinPicture* Color = Skin.Picture(Shadow->FormImageIndex);
    ASSERT_NE(Color, nullptr);
    EXPECT_EQ(Color->Width(), Shadow->SkinRect.right - Shadow->SkinRect.left);
    EXPECT_EQ(Color->Height(), Shadow->SkinRect.bottom - Shadow->SkinRect.top);
    EXPECT_NE(Skin.Picture(Shadow->PictureIndex), nullptr);
    EXPECT_GT(Shadow->LeftSpacing, 0);
    // A shadow builds its picture from that record; the About box's "FormNoShadow" has none.
    TKVDFormShadow Component(nullptr);
    // No record name is set beforehand, so this also shows that the component's default name finds
    // a record in the form skin.
    Component.SetSkinData(&Skin);
    EXPECT_FALSE(Component.AlphaBuffer().empty());
    // Changing the name alone must empty the buffer, without the skin being set again.
    Component.SetSkinDataName("FormNoShadow");
    EXPECT_TRUE(Component.AlphaBuffer().empty());
}

TEST(DefaultSkins, FormSkinHoldsTheAdditionalControlsRecordsUnderTheirDefaultNames)
{
    RegisterQELSkinDataKinds();
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(String(QEL_SKINS_DIR) + "/skin_main.ini");
    // Gives null for a missing name, and dynamic_cast passes null through, so a missing record and
    // one of the wrong type both end at the ASSERT_NE after the cast.
    auto Find = [&](const char* Name) {
        return Skin.GetControlIndex(Name) >= 0 ? Skin.CtrlList(Skin.GetControlIndex(Name)) : nullptr;
    };
    auto* Spin = dynamic_cast<TKVDMaskSpinSkinData*>(Find("KVDMaskSpin"));
    ASSERT_NE(Spin, nullptr);
    // The spin record refers to two other records by name, and both must exist in the same skin.
    EXPECT_GE(Skin.GetControlIndex(Spin->SkinUpDownName), 0);
    EXPECT_GE(Skin.GetControlIndex(Spin->SkinButtonName), 0);
    auto* View = dynamic_cast<TKVDDiskInfoViewSkinData*>(Find("KVDDiskInfoView"));
    ASSERT_NE(View, nullptr);
    EXPECT_GT(View->FreeRect.right, View->FreeRect.left);
    // The record name is spelled with "Disc" although the class says "Disk"; the lookup needs it
    // exactly as the skin has it.
    auto* Disk = dynamic_cast<TKVDDiskInfoSkinData*>(Find("KVDDiscInfo"));
    ASSERT_NE(Disk, nullptr);
    EXPECT_GT(Disk->SkinRect.bottom, Disk->SkinRect.top) << "an empty skinrect would mean the built-in bar";
    for (const RECT& R : {Disk->UsedLRect, Disk->FreeMRect, Disk->RemainingRRect, Disk->LegendFreeRect})
        EXPECT_GT(R.right, R.left);
    auto* Slider = dynamic_cast<TKVDBoundlessSliderSkinData*>(Find("KVDBoundlessSlider"));
    ASSERT_NE(Slider, nullptr);
    EXPECT_GT(Slider->ThumbRB.x, Slider->ThumbLT.x);
    EXPECT_GT(Slider->ProgressArea.right, Slider->ProgressArea.left);
    // Every picture rectangle lies inside the picture.
    const TspSkinPicture* P = Skin.Picture(0);
    ASSERT_NE(P, nullptr);
    // A right or bottom edge equal to the picture's size is allowed, because those edges are
    // exclusive: in a picture 100 wide, right = 100 ends at column 99.
    for (const RECT& R : {View->UsedRect, Disk->LegendRemainingRect, Slider->ThumbRect, Slider->SkinRect})
        EXPECT_TRUE(R.right <= P->Width() && R.bottom <= P->Height());
}

// The choice of a focused drop-down list (the channel properties' audio stream, the settings'
// country, ...) must stand out from what is behind it: the field's most frequent colour is taken
// as the background, and a good number of pixels must differ from it in brightness by a quarter of
// the range.
TEST(DefaultSkins, FocusedComboOfTheFormSkinShowsItsChoiceReadably)
{
    RegisterQELSkinDataKinds();
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(String(QEL_SKINS_DIR) + "/skin_main.ini");
    // Declared after the skin, so the form and the box that points to the skin are destroyed while
    // the skin still exists.
    control_tests::FormFixture F;
    // This edit is there to take the focus away from the box at the end. The form is passed as
    // owner of both controls, so the test does not delete them.
    auto* Other = new TspSkinEdit(F.Form());
    Other->SetParent(F.Form());
    Other->SetBounds(10, 60, 80, 21);
    auto* Box = new TspSkinComboBox(F.Form());
    Box->SetParent(F.Form());
    Box->SetBounds(10, 10, 150, 21);
    Box->SetSkinData(&Skin);
    Box->SetStyle(csDropDownList);
    for (const char* Item : {"deu", "eng"})
        Box->Items()->Add(Item);
    // Starts on "deu", so that one press of the Down key has "eng" to move to.
    Box->SetItemIndex(0);
    F.Show();
    auto Readable = [&](const char* When) {
        SCOPED_TRACE(When);
        std::map<TColor, int> Counts;
        std::vector<TColor> Pixels;
        // Skips 4 pixels at the left, top and bottom to keep the border out of the count, and
        // stops at column 60 of a box set 150 wide, near the start of the text.
        for (int Y = 4; Y < Box->Height() - 4; ++Y)
            for (int X = 4; X < 60; ++X)
            {
                Pixels.push_back(control_tests::FormFixture::Pixel(F.Form(), Box, X, Y));
                ++Counts[Pixels.back()];
            }
        // Compares the counts, not the colours, so the result is the colour that covers the most
        // sampled pixels.
        const auto Back = std::max_element(Counts.begin(), Counts.end(),
                                           [](const auto& A, const auto& B) { return A.second < B.second; });
        // Red, green and blue are weighted 3, 6 and 1 without dividing by 10, so the scale runs
        // from 0 to 2550 and the limit of 640 below equals 64 grey levels. Against black, pure red
        // (765) counts as readable, pure blue (255) does not.
        auto Luma = [](TColor C) { return (C & 0xFF) * 3 + ((C >> 8) & 0xFF) * 6 + ((C >> 16) & 0xFF); };
        int Text = 0;
        for (TColor P : Pixels)
            Text += std::abs(Luma(P) - Luma(Back->first)) > 10 * 64; // a quarter of the range
        EXPECT_GT(Text, 20) << std::hex << "behind the text: " << Back->first;
    };
    Readable("not focused");
    Box->SetFocus();
    control_tests::FormFixture::Key(VK_DOWN);
    // Shows that the key reached the box and changed the choice; otherwise the next measurement
    // would not be of a focused box after a choice.
    ASSERT_EQ(Box->Text(), "eng");
    ASSERT_TRUE(Box->Focused());
    Readable("focused after a choice");
    Other->SetFocus();
    // Lets the messages that follow the focus change be handled before the pixels are read again.
    control_tests::FormFixture::Pump();
    Readable("focus gone");
}
#endif

// The skinned edits, combo box, scroll bar, up-down, page control, list view and bevel: drawn from
// their records, plain without them, and working as the class-library controls they are.

#include "SkinControlTestSupport.h"
#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspSkinBevel.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinDateEdit.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinScrollBar.h"
#include "skin/TspSkinSpinEdit.h"
#include "skin/TspSkinUpDown.h"
#include "vcl/TCanvas.h"
#include "vcl/TComboBoxDropDown.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "win/Rects.h"

#include <gtest/gtest.h>

#include <functional>

using control_tests::FormFixture;
using ctl_tests::BlockColors;
using ctl_tests::BlockRect;

namespace
{
TColor Block(int I)
{
    return static_cast<TColor>(BlockColors[I]);
}

String NinePart(int BlockIndex)
{
    return "pictureindex=0\nskinrect=" + BlockRect(BlockIndex) +
           "\nlefttoppoint=2,2\nrighttoppoint=14,2\nleftbottompoint=2,14\nrightbottompoint=14,14\n"
           "clientrect=2,2,14,14\nleftstretch=1\ntopstretch=1\nrightstretch=1\nbottomstretch=1\nstretcheffect=1\n";
}

// Arrow buttons 12 pixels long (parts of blocks 1 and 2), thumb block 3 (pressed: 4), bar block 6;
// every part under the mouse shows block 5.
const String ScrollBarKeys = NinePart(6) +
                             "upbuttonrect=16,0,28,16\ndownbuttonrect=32,0,44,16\n"
                             "downupbuttonrect=0,16,12,32\nthumbrect=" +
                             BlockRect(3) + "\ndownthumbrect=" + BlockRect(4) +
                             "\nactiveupbuttonrect=16,16,28,32\nactivedownbuttonrect=16,16,28,32\nactivethumbrect=" +
                             BlockRect(5) + "\n";

const String ControlsSkin =
    "[SKINCONTROLS]\ncount=10\n0=edit:edit\n1=spinedit:spinedit\n2=vupdown:updown\n3=hscrollbar:scrollbar\n"
    "4=combobox:combobox\n5=tab:tab\n6=listview:listview\n7=vscrollbar:scrollbar\n8=bevel:bevel\n"
    "9=header:button\n"
    "[edit]\n" +
    NinePart(0) + "activeskinrect=" + BlockRect(1) + "\nbuttonrect=" + BlockRect(2) +
    "\ndownbuttonrect=" + BlockRect(3) +
    "\nfontcolor=255\n"
    "[spinedit]\n" +
    NinePart(0) +
    "updownname=vupdown\n"
    "[vupdown]\npictureindex=0\nupbuttonrect=" +
    BlockRect(1) + "\ndownbuttonrect=" + BlockRect(2) + "\ndownupbuttonrect=" + BlockRect(4) +
    "\ndowndownbuttonrect=" + BlockRect(3) + "\nactiveupbuttonrect=" + BlockRect(5) +
    "\nactivedownbuttonrect=" + BlockRect(5) +
    "\n"
    "[hscrollbar]\n" +
    ScrollBarKeys + "[vscrollbar]\n" + ScrollBarKeys + "[combobox]\n" + NinePart(0) + "activeskinrect=" + BlockRect(1) +
    "\nbuttonrect=" + BlockRect(2) + "\ndownbuttonrect=" + BlockRect(3) + "\nactivebuttonrect=" + BlockRect(5) +
    "\n"
    "[tab]\n" +
    NinePart(6) + "tabrect=" + BlockRect(0) + "\nactivetabrect=" + BlockRect(1) + "\nmouseintabrect=" + BlockRect(5) +
    "\n"
    "[listview]\nbgcolor=" +
    std::to_string(BlockColors[7]) + "\nactivecolor=" + std::to_string(BlockColors[4]) +
    "\nvscrollbarname=vscrollbar\n"
    "[bevel]\nlightcolor=" +
    std::to_string(BlockColors[2]) + "\ndarkcolor=" + std::to_string(BlockColors[1]) +
    "\n"
    "[header]\n" +
    NinePart(2) + "downskinrect=" + BlockRect(3) + "\n";

bool Near(TColor A, TColor B)
{
    return graphics_test::Near(A, B, 3);
}

// A skinned control placed on a form, and how to give it another skin.
struct TPlaced
{
    TControl* Control;
    std::function<void(TspSkinData*)> SetSkin;
};

template <class T>
T* Make(TForm* Form, TspSkinData* Skin, int Left, int Top, int Width, int Height)
{
    auto* Control = new T(Form);
    Control->SetParent(Form);
    Control->SetBounds(Left, Top, Width, Height);
    Control->SetSkinData(Skin);
    return Control;
}

template <class T>
TPlaced Place(TForm* Form, TspSkinData* Skin, int Left, int Top, int Width, int Height)
{
    T* Control = Make<T>(Form, Skin, Left, Top, Width, Height);
    return TPlaced{Control, [Control](TspSkinData* S) { Control->SetSkinData(S); }};
}

// A control made on the form, the point looked at and the colour the record gives it there.
struct TCase
{
    const char* Name;
    std::function<TPlaced(TForm*, TspSkinData*)> Make;
    int X, Y;
    int ExpectedBlock;
};
} // namespace

TEST(SkinControls, EachControlDrawsFromItsRecordAndPlainlyWithout)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    const TCase Cases[] = {
        // The only control of the form has the focus: the active picture.
        {"focused edit box", [](TForm* F, TspSkinData* S) { return Place<TspSkinEdit>(F, S, 10, 10, 100, 24); }, 1, 1,
         1},
        {"focused mask edit box",
         [](TForm* F, TspSkinData* S) { return Place<TspSkinMaskEdit>(F, S, 10, 10, 100, 24); }, 1, 1, 1},
        {"date edit button", [](TForm* F, TspSkinData* S) { return Place<TspSkinDateEdit>(F, S, 10, 10, 120, 24); },
         117, 12, 2},
        {"spin edit upper button",
         [](TForm* F, TspSkinData* S) { return Place<TspSkinSpinEdit>(F, S, 10, 10, 80, 24); }, 77, 3, 1},
        {"spin edit box", [](TForm* F, TspSkinData* S) { return Place<TspSkinSpinEdit>(F, S, 10, 10, 80, 24); }, 1, 1,
         0},
        {"focused combo box", [](TForm* F, TspSkinData* S) { return Place<TspSkinComboBox>(F, S, 10, 10, 120, 24); }, 1,
         1, 1},
        {"combo button", [](TForm* F, TspSkinData* S) { return Place<TspSkinComboBox>(F, S, 10, 10, 120, 24); }, 117,
         12, 2},
        {"scroll bar first button",
         [](TForm* F, TspSkinData* S) { return Place<TspSkinScrollBar>(F, S, 10, 10, 200, 16); }, 3, 8, 1},
        {"scroll bar last button",
         [](TForm* F, TspSkinData* S) { return Place<TspSkinScrollBar>(F, S, 10, 10, 200, 16); }, 197, 8, 2},
        {"scroll bar track", [](TForm* F, TspSkinData* S) { return Place<TspSkinScrollBar>(F, S, 10, 10, 200, 16); },
         150, 8, 6},
        {"up-down upper", [](TForm* F, TspSkinData* S) { return Place<TspSkinUpDown>(F, S, 10, 10, 16, 30); }, 8, 3, 1},
        {"up-down lower", [](TForm* F, TspSkinData* S) { return Place<TspSkinUpDown>(F, S, 10, 10, 16, 30); }, 8, 27,
         2},
        {"page frame",
         [](TForm* F, TspSkinData* S) {
             auto* P = Make<TspSkinPageControl>(F, S, 10, 10, 200, 120);
             for (const char* Caption : {"One", "Two"})
             {
                 auto* Sheet = new TTabSheet(F);
                 Sheet->SetPageControl(P);
                 Sheet->SetCaption(Caption);
             }
             return TPlaced{P, [P](TspSkinData* Skin) { P->SetSkinData(Skin); }};
         },
         1, 118, 6},
        {"list view background",
         [](TForm* F, TspSkinData* S) { return Place<TspSkinListView>(F, S, 10, 10, 150, 100); }, 20, 90, 7},
        {"bevel dark line", [](TForm* F, TspSkinData* S) { return Place<TspSkinBevel>(F, S, 10, 10, 50, 50); }, 0, 20,
         1},
        {"bevel light line", [](TForm* F, TspSkinData* S) { return Place<TspSkinBevel>(F, S, 10, 10, 50, 50); }, 49, 20,
         2},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FormFixture F;
        const TPlaced Placed = C.Make(F.Form(), Skin.get());
        TControl* Control = Placed.Control;
        F.Show();
        const TColor Skinned = FormFixture::Pixel(F.Form(), Control, C.X, C.Y);
        EXPECT_TRUE(Near(Skinned, Block(C.ExpectedBlock))) << std::hex << Skinned;
        // Without the skin the same point shows the class-library control's own look.
        Placed.SetSkin(nullptr);
        FormFixture::Pump();
        const TColor Plain = FormFixture::Pixel(F.Form(), Control, C.X, C.Y);
        EXPECT_FALSE(Near(Plain, Block(C.ExpectedBlock))) << std::hex << Plain;
    }
}

TEST(SkinControls, ScrollBarHitsFollowTheSkinnedButtonsAndKeysStillWork)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* Bar = Make<TspSkinScrollBar>(F.Form(), Skin.get(), 10, 10, 200, 16);
    Bar->SetParams(50, 0, 100);
    Bar->SetLargeChange(10);
    int Changes = 0;
    Bar->OnChange = [&Changes](TObject*) { ++Changes; };
    F.Show();
    // The skin's arrow buttons are 12 pixels long: x = 13 lies on the track before the thumb,
    // where a plain bar would still have its arrow button.
    FormFixture::Click(Bar, 13, 8);
    EXPECT_EQ(Bar->Position(), 40);
    FormFixture::Click(Bar, 5, 8);
    EXPECT_EQ(Bar->Position(), 39);
    FormFixture::Click(Bar, 195, 8);
    EXPECT_EQ(Bar->Position(), 40);
    EXPECT_EQ(Changes, 3);

    // While the first arrow is held it shows its pressed picture (block 4), then the normal one.
    const TPoint P = Bar->ClientToScreen(TPoint(5, 8));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Bar, 5, 8), Block(4)));
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    FormFixture::Pump();
    // Released with the mouse still over it: the active picture.
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Bar, 5, 8), Block(5)));

    Bar->SetFocus();
    FormFixture::Key(VK_RIGHT);
    EXPECT_EQ(Bar->Position(), 40); // 39 after the held click, one step right
    FormFixture::Key(VK_END);
    EXPECT_EQ(Bar->Position(), 100);
}

TEST(SkinControls, UpDownAndSpinEditStepAndShowTheHeldButton)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* UpDown = Make<TspSkinUpDown>(F.Form(), Skin.get(), 10, 10, 16, 30);
    auto* Spin = Make<TspSkinSpinEdit>(F.Form(), Skin.get(), 40, 10, 80, 24);
    Spin->SetMaxValue(1000);
    Spin->SetValue(5);
    F.Show();
    const TPoint P = UpDown->ClientToScreen(TPoint(8, 3));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    FormFixture::Pump();
    EXPECT_EQ(UpDown->Position(), 1);
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), UpDown, 8, 3), Block(4)));
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), UpDown, 8, 3), Block(5))); // the mouse is still over it

    // With UseSkinSize the spin edit is as high as its record's picture; without it, as placed.
    EXPECT_EQ(Spin->Height(), 16);
    FormFixture::Click(Spin, 77, 3);
    EXPECT_DOUBLE_EQ(Spin->Value(), 6);
    FormFixture::Click(Spin, 77, 13);
    FormFixture::Click(Spin, 77, 13);
    EXPECT_DOUBLE_EQ(Spin->Value(), 4);
    Spin->SetUseSkinSize(false);
    Spin->SetBounds(40, 10, 80, 24);
    EXPECT_EQ(Spin->Height(), 24);
}

TEST(SkinControls, UpDownWithoutButtonPicturesDrawsFromItsButtonRecord)
{
    // No up-down record under the name: the buttons come from the button record "header" (block 2,
    // pressed block 3) named by SkinUpDownName, each with an arrow on it.
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* UpDown = Make<TspSkinUpDown>(F.Form(), Skin.get(), 10, 10, 16, 30);
    UpDown->SetSkinDataName("noupdown");
    F.Show();
    EXPECT_FALSE(Near(FormFixture::Pixel(F.Form(), UpDown, 1, 1), Block(2)));
    UpDown->SetSkinUpDownName("header");
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), UpDown, 1, 1), Block(2)));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), UpDown, 1, 28), Block(2)));
    const TPoint P = UpDown->ClientToScreen(TPoint(8, 24));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), UpDown, 1, 28), Block(3)));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), UpDown, 1, 1), Block(2)));
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    FormFixture::Pump();
    EXPECT_EQ(UpDown->Position(), 0);
}

TEST(SkinControls, ComboBoxKeysAndDropDownWithTheSkin)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* Combo = Make<TspSkinComboBox>(F.Form(), Skin.get(), 10, 10, 120, 24);
    Combo->SetStyle(csDropDownList);
    for (const char* Item : {"One", "Two", "Three"})
        Combo->Items()->Add(Item);
    Combo->SetItemIndex(0);
    int Changes = 0;
    Combo->OnChange = [&Changes](TObject*) { ++Changes; };
    F.Show();
    Combo->SetFocus();
    FormFixture::Key(VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Combo->Text(), "Two");
    EXPECT_EQ(Changes, 1);
    FormFixture::Key(VK_F4);
    ASSERT_TRUE(Combo->DroppedDown());
    FormFixture::Pump();
    // The button shows its pressed picture while the list is down.
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Combo, 117, 12), Block(3)));
    FormFixture::Key(VK_DOWN);
    FormFixture::Key(VK_RETURN);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->ItemIndex(), 2);
}

// An owner-drawn combo box keeps its items' drawing to the places it gives them: on the closed box
// left of the button, in the open list inside its frame, a focus bar one pixel larger than the
// item and a text longer than the box included; of the list's rows only the highlighted one is
// drawn as focused.
TEST(SkinControls, OwnerDrawnComboDrawsInsideTheFieldAndTheList)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* Combo = Make<TspSkinComboBox>(F.Form(), Skin.get(), 10, 10, 120, 24);
    Combo->SetStyle(csOwnerDrawFixed);
    for (const char* Item : {"One", "Two", "Three"})
        Combo->Items()->Add(Item);
    Combo->SetItemIndex(1);
    const TColor Focus = static_cast<TColor>(0x0000FF00);
    const TColor Ink = static_cast<TColor>(0x000000FF);
    Combo->OnDrawItem = [&](TWinControl*, int, TRect Rect, TOwnerDrawState State) {
        TCanvas* C = Combo->Canvas();
        if (State.Contains(odFocused))
        {
            TRect Bar = Rect;
            InflateRect(&Bar, 1, 1);
            C->Brush()->SetColor(Focus);
            C->FillRect(Bar);
        }
        C->Brush()->SetColor(Ink);
        C->FillRect(TRect(Rect.left + 2, Rect.top + 4, Rect.left + 1000, Rect.bottom - 4));
    };
    F.Show();
    Combo->SetFocus();
    FormFixture::Pump();
    // The closed box (16 high, as its record): the item's field, then the button's picture.
    const int Middle = Combo->Height() / 2;
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Combo, 60, Middle - 4), Focus));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Combo, 60, Middle), Ink));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Combo, Combo->Width() - 4, Middle), Block(2)));

    FormFixture::Key(VK_F4);
    ASSERT_TRUE(Combo->DroppedDown());
    FormFixture::Pump();
    TComboBoxDropDown* List = Combo->DropDownList();
    ASSERT_NE(List, nullptr);
    auto ListPixel = [List](int X, int Y) {
        std::uint32_t Rgb = 0;
        display::WindowPixel(List->Handle(), X, Y, Rgb);
        return static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
    };
    for (int I = 0; I < 3; ++I)
    {
        SCOPED_TRACE(I);
        const TRect R = List->ItemRect(I);
        const int RowMiddle = R.top + R.Height() / 2;
        EXPECT_EQ(Near(ListPixel(R.left + 1, R.top + 2), Focus), I == 1);
        EXPECT_TRUE(Near(ListPixel(R.right - 1, RowMiddle), Ink));
        EXPECT_FALSE(Near(ListPixel(List->Width() - 1, RowMiddle), Ink));
    }
    FormFixture::Key(VK_ESCAPE);
}

// The text of a focused list-style combo box stands on a focus bar in colours made for each
// other. The first skin's focus font has the colour of the box's active picture (block 1), as the
// light default skin's white focus font on its white box.
TEST(SkinControls, FocusedComboShowsItsChoiceOnAFocusBar)
{
    const TColor Bar = static_cast<TColor>(0x00602010);
    const TColor BarText = static_cast<TColor>(0x0000F0F0);
    auto Combo = [](TColor FocusFont, const String& More) {
        return "[SKINCONTROLS]\ncount=1\n0=combobox:combobox\n[combobox]\n" + NinePart(0) +
               "activeskinrect=" + BlockRect(1) + "\nbuttonrect=" + BlockRect(2) +
               "\nfontcolor=0\nfocusfontcolor=" + std::to_string(FocusFont) + "\n" + More;
    };
    const String Colors = "[SKINCOLORS]\ncHighLight=" + std::to_string(Bar) +
                          "\ncHighLightText=" + std::to_string(BarText) + "\n";
    struct TFocusCase
    {
        const char* Name;
        String Skin;
        TColor BarColour, TextColour;
    };
    const TFocusCase Cases[] = {
        // No focus-item picture: the bar and its text in the skin's selection colours.
        {"selection colours", Combo(Block(1), Colors), Bar, BarText},
        // The record's focus-item picture (block 6) with its own focus font colour.
        {"focus-item picture", Combo(BarText, "focusitemrect=" + BlockRect(6) + "\n" + Colors), Block(6), BarText},
    };
    for (const TFocusCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        auto Skin = ctl_tests::MakeSkin(C.Skin);
        FormFixture F;
        auto* Other = Make<TspSkinEdit>(F.Form(), nullptr, 10, 60, 80, 24);
        auto* Box = new TspSkinComboBox(F.Form());
        Box->SetParent(F.Form());
        Box->SetUseSkinSize(false);
        Box->SetBounds(10, 10, 140, 26);
        Box->SetSkinData(Skin.get());
        Box->SetStyle(csDropDownList);
        for (const char* Item : {"WWWW", "MMMM"})
            Box->Items()->Add(Item);
        Box->SetItemIndex(0);
        F.Show();
        Box->SetFocus();
        FormFixture::Key(VK_DOWN); // a choice with the keys; the box keeps the focus
        ASSERT_EQ(Box->Text(), "MMMM");
        ASSERT_TRUE(Box->Focused());
        // The bar fills the text field (2..121 across, 2..24 down), the text is drawn on it.
        int OnBar = 0, Text = 0;
        for (int Y = 3; Y < 23; ++Y)
            for (int X = 3; X < 110; ++X)
            {
                const TColor P = FormFixture::Pixel(F.Form(), Box, X, Y);
                OnBar += graphics_test::Near(P, C.BarColour, 8);
                Text += graphics_test::Near(P, C.TextColour, 40);
            }
        EXPECT_GT(OnBar, 1000);
        EXPECT_GT(Text, 20);
        // Without the focus the box shows its normal picture again and the text in its font colour.
        Other->SetFocus();
        FormFixture::Pump();
        EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Box, 100, 12), Block(0)));
    }
}

TEST(SkinControls, SkinSwitchRepaintsAndFreeingOrderIsSafe)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* Focus = Make<TspSkinEdit>(F.Form(), nullptr, 10, 50, 50, 24);
    auto* Edit = Make<TspSkinEdit>(F.Form(), Skin.get(), 10, 10, 100, 24);
    auto* List = Make<TspSkinListView>(F.Form(), Skin.get(), 10, 80, 150, 100);
    List->SetViewStyle(vsReport);
    List->Columns()->Add()->SetWidth(100);
    for (int I = 0; I < 30; ++I)
        List->Items()->Add()->SetCaption("Item " + std::to_string(I));
    F.Show();
    Focus->SetFocus();
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Edit, 1, 1), Block(0)));
    // The list's vertical scroll bar comes from its own scroll-bar record: lower arrow block 2.
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 146, 96), Block(2)));

    // Another skin loaded into the same skin data: every control follows at once.
    const std::uint32_t Tint = 0x3F3F3F;
    {
        TspCompressedStoredSkin Stored(nullptr);
        Stored.SetSkin(ControlsSkin, {ctl_tests::BlockPicture(Tint)});
        Skin->LoadCompressedStoredSkin(&Stored);
    }
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Edit, 1, 1), static_cast<TColor>(BlockColors[0] ^ Tint)));

    // A control freed first leaves the skin's listeners; the next change reaches only the living.
    delete List;
    {
        TspCompressedStoredSkin Stored(nullptr);
        Stored.SetSkin(ControlsSkin, {ctl_tests::BlockPicture()});
        Skin->LoadCompressedStoredSkin(&Stored);
    }
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Edit, 1, 1), Block(0)));

    // The skin freed before the controls: they forget it and draw plainly.
    Skin.reset();
    EXPECT_EQ(Edit->SkinData(), nullptr);
    Edit->Invalidate();
    FormFixture::Pump();
    EXPECT_FALSE(Near(FormFixture::Pixel(F.Form(), Edit, 1, 1), Block(0)));
}

TEST(SkinControls, ListViewScrollsThroughItsSkinnedScrollBar)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* List = Make<TspSkinListView>(F.Form(), Skin.get(), 10, 10, 150, 100);
    List->SetViewStyle(vsReport);
    List->Columns()->Add()->SetWidth(120);
    for (int I = 0; I < 30; ++I)
        List->Items()->Add()->SetCaption("Item " + std::to_string(I));
    auto* Bar = Make<TspSkinScrollBar>(F.Form(), Skin.get(), 160, 10, 16, 100);
    Bar->SetSkinDataName("vscrollbar");
    Bar->SetKind(sbVertical);
    Bar->SetBounds(160, 10, 16, 100);
    List->SetVScrollBar(Bar);
    F.Show();
    EXPECT_EQ(Bar->Kind(), sbVertical);
    EXPECT_TRUE(Bar->Enabled());
    EXPECT_GT(Bar->Max(), Bar->PageSize());
    // The view's own bar is gone: its place shows the view's background.
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 146, 96), Block(7)));

    // Paging on the skinned bar scrolls the view; scrolling the view moves the bar.
    TListItem* Top = List->TopItem();
    FormFixture::Click(Bar, 8, 80);
    EXPECT_GT(Bar->Position(), 0);
    EXPECT_NE(List->TopItem(), Top);
    List->Scroll(0, -1000);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(List->TopItem(), Top);

    // The bar freed first: the view scrolls with its own bar again.
    delete Bar;
    EXPECT_EQ(List->VScrollBar(), nullptr);
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 146, 96), Block(2)));
}

namespace
{
void MoveMouse(TControl* Control, int X, int Y)
{
    const TPoint P = Control->ClientToScreen(TPoint(X, Y));
    WinInput::InjectMouseMove(P.x, P.y);
    FormFixture::Pump();
}

TspSkinPageControl* MakePages(TForm* Form, TspSkinData* Skin)
{
    auto* P = Make<TspSkinPageControl>(Form, Skin, 10, 10, 200, 120);
    for (const char* Caption : {"One", "Two"})
    {
        auto* Sheet = new TTabSheet(Form);
        Sheet->SetPageControl(P);
        Sheet->SetCaption(Caption);
    }
    return P;
}

// A control, a point on one of its parts, and a point on none of its parts: the part shows the
// record's active picture (block 5) only while the mouse is over it.
struct THoverCase
{
    const char* Name;
    std::function<TControl*(TForm*, TspSkinData*)> Make;
    TPoint Part, Elsewhere;
    int NormalBlock;
};
} // namespace

TEST(SkinControls, PartUnderTheMouseShowsItsActivePicture)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    const THoverCase Cases[] = {
        {"scroll bar first arrow",
         [](TForm* F, TspSkinData* S) { return Make<TspSkinScrollBar>(F, S, 10, 10, 200, 16); }, TPoint(5, 8),
         TPoint(150, 8), 1},
        {"scroll bar last arrow",
         [](TForm* F, TspSkinData* S) { return Make<TspSkinScrollBar>(F, S, 10, 10, 200, 16); }, TPoint(195, 8),
         TPoint(150, 8), 2},
        {"scroll bar thumb", [](TForm* F, TspSkinData* S) { return Make<TspSkinScrollBar>(F, S, 10, 10, 200, 16); },
         TPoint(20, 8), TPoint(150, 8), 3},
        {"combo button", [](TForm* F, TspSkinData* S) { return Make<TspSkinComboBox>(F, S, 10, 10, 120, 16); },
         TPoint(117, 8), TPoint(30, 8), 2},
        {"up-down lower", [](TForm* F, TspSkinData* S) { return Make<TspSkinUpDown>(F, S, 10, 10, 16, 30); },
         TPoint(8, 27), TPoint(8, 3), 2},
        {"spin edit upper", [](TForm* F, TspSkinData* S) { return Make<TspSkinSpinEdit>(F, S, 10, 10, 80, 16); },
         TPoint(77, 3), TPoint(20, 8), 1},
        {"inactive tab", [](TForm* F, TspSkinData* S) { return MakePages(F, S); }, TPoint(), TPoint(150, 60), 0},
    };
    for (const THoverCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FormFixture F;
        TControl* Control = C.Make(F.Form(), Skin.get());
        F.Show();
        TPoint Part = C.Part;
        if (auto* Pages = dynamic_cast<TspSkinPageControl*>(Control))
        {
            const TRect Tab = Pages->TabRect(1);
            Part = TPoint((Tab.left + Tab.right) / 2, Tab.top + 3);
        }
        MoveMouse(Control, C.Elsewhere.x, C.Elsewhere.y);
        EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Control, Part.x, Part.y), Block(C.NormalBlock)));
        MoveMouse(Control, Part.x, Part.y);
        EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Control, Part.x, Part.y), Block(5)));
        // Leaving the control altogether brings the normal picture back.
        MoveMouse(Control, Control->Width() + 100, Control->Height() + 100);
        EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), Control, Part.x, Part.y), Block(C.NormalBlock)));
    }
}

TEST(SkinControls, UseSkinSizeTakesTheRecordsFixedSizeOnly)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    // The records' pictures are 16 pixels thick.
    auto* HBar = Make<TspSkinScrollBar>(F.Form(), Skin.get(), 10, 10, 200, 30);
    EXPECT_EQ(HBar->Height(), 16);
    EXPECT_EQ(HBar->Width(), 200);
    auto* VBar = Make<TspSkinScrollBar>(F.Form(), nullptr, 10, 10, 200, 30);
    VBar->SetKind(sbVertical); // 30 x 200
    VBar->SetSkinDataName("vscrollbar");
    VBar->SetSkinData(Skin.get());
    EXPECT_EQ(VBar->Width(), 16);
    EXPECT_EQ(VBar->Height(), 200);
    auto* Combo = Make<TspSkinComboBox>(F.Form(), Skin.get(), 10, 10, 120, 30);
    EXPECT_EQ(Combo->Height(), 16);
    auto* UpDown = Make<TspSkinUpDown>(F.Form(), Skin.get(), 10, 10, 30, 40);
    EXPECT_EQ(UpDown->Width(), 16);
    EXPECT_EQ(UpDown->Height(), 40);
    // The tabs are as high as the record's tab picture; the control keeps its size.
    auto* Pages = MakePages(F.Form(), nullptr);
    const int PlainTab = Pages->TabRect(0).Height();
    Pages->SetSkinData(Skin.get());
    EXPECT_EQ(Pages->TabRect(0).bottom, 16);
    EXPECT_EQ(Pages->Height(), 120);
    // A record that gives no size (the bevel's has no picture) leaves the control as placed.
    auto* Bevel = Make<TspSkinBevel>(F.Form(), Skin.get(), 10, 10, 50, 3);
    Bevel->SetShape(bsTopLine);
    Bevel->SetBounds(10, 10, 50, 3);
    EXPECT_EQ(Bevel->Height(), 3);

    // Off: the sizes given are kept, and the tabs go back to their plain height.
    for (auto* Control : std::initializer_list<TControl*>{HBar, Combo, UpDown})
    {
        if (auto* Bar = dynamic_cast<TspSkinScrollBar*>(Control))
            Bar->SetUseSkinSize(false);
        else if (auto* Box = dynamic_cast<TspSkinComboBox*>(Control))
            Box->SetUseSkinSize(false);
        else
            static_cast<TspSkinUpDown*>(Control)->SetUseSkinSize(false);
        Control->SetBounds(10, 10, 40, 40);
        EXPECT_EQ(Control->Width(), 40);
        EXPECT_EQ(Control->Height(), 40);
    }
    Pages->SetUseSkinSize(false);
    EXPECT_EQ(Pages->TabRect(0).Height(), PlainTab);
}

TEST(SkinControls, ListViewHeaderDrawnFromItsButtonRecord)
{
    auto Skin = ctl_tests::MakeSkin(ControlsSkin);
    FormFixture F;
    auto* List = Make<TspSkinListView>(F.Form(), Skin.get(), 10, 10, 200, 100);
    List->SetHeaderSkinDataName("header");
    List->SetViewStyle(vsReport);
    List->SetColumnClick(true);
    List->Columns()->Add()->SetWidth(80);
    List->Items()->Add()->SetCaption("Item");
    F.Show();
    // Each column and the rest of the row are buttons of the record (block 2, corners kept).
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(2)));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 78, 1), Block(2)));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 150, 2), Block(2)));
    // A column held down shows the pressed picture.
    const TPoint P = List->ClientToScreen(TPoint(40, 3));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(3)));
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 150, 2), Block(2)));
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(2)));

    // A name that finds no button record (here a record of another kind): the plain header, which
    // the view's own repaint leaves alone.
    List->SetHeaderSkinDataName("listview");
    FormFixture::Pump();
    EXPECT_FALSE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(7)));
    EXPECT_FALSE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(2)));
    List->SetHeaderSkinDataName("header");
    FormFixture::Pump();
    EXPECT_TRUE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(2)));
    List->SetSkinData(nullptr);
    FormFixture::Pump();
    EXPECT_FALSE(Near(FormFixture::Pixel(F.Form(), List, 1, 1), Block(2)));
}

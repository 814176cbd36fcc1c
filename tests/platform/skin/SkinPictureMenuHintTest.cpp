// PNG pictures and image list, the skinned hint and the skinned popup menu.

#include "SkinControlTestSupport.h"
#include "display/Display.h"
#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspPNGImageList.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinHintWindow.h"
#include "skin/TspSkinPopupMenu.h"
#include "skin/TspSkinPopupWindow.h"
#include "skin/TspSkinTrayIcon.h"
#include "support/WithheldDeadline.h"
#include "vcl/TApplication.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "win/Input.h"
#include "win/SystemMetrics.h"
#include "win/TrayIcon.h"
#include "win/WindowLifetime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using control_tests::FormFixture;
using graphics_test::Near;

namespace
{
TColor RgbToColor(std::uint32_t Rgb)
{
    return static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
}

TColor WindowColor(HWND Wnd, int X, int Y)
{
    std::uint32_t Rgb = 0;
    EXPECT_TRUE(display::WindowPixel(Wnd, X, Y, Rgb));
    return RgbToColor(Rgb);
}

// A 4 x 4 PNG picture: opaque colour on the left half, fully transparent on the right.
std::unique_ptr<TspPngImage> HalfPng(TColor Color)
{
    auto Bitmap = graphics_test::WhiteBitmap(4, 4, Color);
    Bitmap->SetTransparentColor(clWhite);
    Bitmap->Canvas()->Brush()->SetColor(clWhite);
    Bitmap->Canvas()->FillRect(TRect(2, 0, 4, 4));
    Bitmap->SetTransparent(true);
    auto Png = std::make_unique<TspPngImage>();
    Png->Assign(Bitmap.get());
    return Png;
}
} // namespace

TEST(PngImageList, DrawsEachPictureByIndexWithItsAlpha)
{
    TspPNGImageList List(nullptr, 4, 4);
    graphics_test::TNoticeCounter Notices;
    List.OnChange = TNotifyEvent(&Notices, &graphics_test::TNoticeCounter::Notice);
    auto Red = HalfPng(clRed);
    auto Blue = HalfPng(clBlue);
    TspPngImage Empty;
    EXPECT_EQ(List.AddPng(Red.get(), "red"), 0);
    EXPECT_EQ(List.AddPng(&Empty), 1); // keeps its index, draws nothing
    EXPECT_EQ(List.AddPng(Blue.get()), 2);
    EXPECT_EQ(List.Count(), 3);
    const int NoticesAfterAdding = Notices.Count;

    auto Dest = graphics_test::WhiteBitmap(12, 4, clLime);
    for (int I = 0; I < 3; ++I)
        List.Draw(Dest->Canvas(), 4 * I, 0, I);
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(0, 1), clRed, 2));
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(3, 1), clLime, 2)); // transparent half
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(5, 1), clLime, 2)); // empty picture
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(8, 1), clBlue, 2));

    // Changing a picture in place rebuilds what the list draws, with one notice.
    List.PngImages()->Items(0)->PngImage()->Assign(Blue.get());
    EXPECT_EQ(Notices.Count, NoticesAfterAdding + 1);
    List.Draw(Dest->Canvas(), 0, 0, 0);
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(0, 1), clBlue, 2));

    // Deleting an item closes the gap; the PNG data stays readable for users of the list.
    List.PngImages()->Delete(1);
    EXPECT_EQ(List.Count(), 2);
    TMemoryStream Stream;
    List.PngImages()->Items(1)->PngImage()->SaveToStream(&Stream);
    EXPECT_GT(Stream.Size(), 8);

    TspPNGImageList Copy(nullptr);
    Copy.Assign(&List);
    EXPECT_EQ(Copy.Width(), 4);
    EXPECT_EQ(Copy.Count(), 2);
    EXPECT_EQ(Copy.PngImages()->Items(0)->Name(), "red");
}

TEST(PngImageList, LargerPictureIsCutToTheCellNotSplit)
{
    TspPNGImageList List(nullptr, 2, 2);
    auto Red = HalfPng(clRed); // 4 wide: a plain image list would take it as two images
    List.AddPng(Red.get());
    EXPECT_EQ(List.Count(), 1);
}

TEST(PngImageList, NewCellSizeThroughTheBaseClassRebuildsThePictures)
{
    TspPNGImageList List(nullptr, 2, 2);
    auto Red = HalfPng(clRed);
    List.AddPng(Red.get());
    // Users holding the plain image list (a menu, a list view) resize it through the base.
    TCustomImageList* Base = &List;
    Base->SetWidth(4);
    Base->SetHeight(4);
    ASSERT_EQ(List.Count(), 1);
    auto Dest = graphics_test::WhiteBitmap(4, 4, clLime);
    List.Draw(Dest->Canvas(), 0, 0, 0);
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(1, 3), clRed, 2));
    EXPECT_TRUE(Near(Dest->Canvas()->Pixels(3, 3), clLime, 2));
}

namespace
{
const String HintSkin = "[HINT]\npictureindex=0\nskinrect=" + ctl_tests::BlockRect(0) +
                        "\nlefttoppoint=4,4\nrighttoppoint=12,4\nleftbottompoint=4,12\nrightbottompoint=12,12\n"
                        "clientrect=4,4,12,12\nbgcolor=255\nfontcolor=16777215\n";
} // namespace

TEST(SkinHint, HintsShowInTheSkinnedWindowAndFallBackSafely)
{
    FormFixture F;
    auto* Panel = new TPanel(F.Form());
    Panel->SetParent(F.Form());
    Panel->SetBounds(10, 10, 100, 50);
    Panel->SetHint("A hint text");
    Panel->SetShowHint(true);
    F.Show();
    auto Skin = ctl_tests::MakeSkin(HintSkin);
    auto* Hint = new TspSkinHint(F.Form());
    Hint->SetSkinData(Skin.get());

    const TPoint At = Panel->ClientToScreen(TPoint(20, 20));
    Application->ActivateHint(At);
    FormFixture::Pump();
    auto* Window = dynamic_cast<TspSkinHintWindow*>(Application->HintWindow());
    ASSERT_NE(Window, nullptr);
    ASSERT_NE(Window->HintRecord(), nullptr);
    // The frame picture (green block, corners 4 px) around the record's client part.
    EXPECT_TRUE(Near(WindowColor(Window->Handle(), 1, 1), static_cast<TColor>(ctl_tests::BlockColors[0]), 2));
    EXPECT_GT(Window->Width(), 8);

    // The skin goes first: the next hint is drawn plainly, without touching the freed skin.
    Application->CancelHint();
    Skin.reset();
    Application->ActivateHint(At);
    FormFixture::Pump();
    Window = dynamic_cast<TspSkinHintWindow*>(Application->HintWindow());
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->HintRecord(), nullptr);
    EXPECT_TRUE(Near(WindowColor(Window->Handle(), 3, 3), static_cast<TColor>(ColorToRGB(clInfoBk)), 2))
        << std::hex << WindowColor(Window->Handle(), 3, 3);

    // Freeing the component gives the application its plain hint window back.
    delete Hint;
    Application->ActivateHint(At);
    FormFixture::Pump();
    EXPECT_EQ(dynamic_cast<TspSkinHintWindow*>(Application->HintWindow()), nullptr);
    Application->CancelHint();
}

// A window of the program shows its own text through the component: in the component's skinned
// window below the given point, apart from the application's hint; an empty text, HideHint and a
// change of skin take it down.
TEST(SkinHint, OwnTextShowsBelowThePointUntilHidden)
{
    FormFixture F;
    F.Show();
    auto Skin = ctl_tests::MakeSkin(HintSkin);
    auto* Hint = new TspSkinHint(F.Form());
    Hint->SetSkinData(Skin.get());
    auto Shown = [Hint] { return Hint->HintWindow() && Hint->HintWindow()->Visible(); };

    Hint->ActivateHint(TPoint(200, 150), "(2/3) Two");
    FormFixture::Pump();
    ASSERT_TRUE(Shown());
    TspSkinHintWindow* Window = Hint->HintWindow();
    EXPECT_EQ(Window->Caption(), "(2/3) Two");
    EXPECT_EQ(Window->Left(), 200);
    EXPECT_GT(Window->Top(), 150);
    EXPECT_TRUE(Near(WindowColor(Window->Handle(), 1, 1), static_cast<TColor>(ctl_tests::BlockColors[0]), 2));
    EXPECT_TRUE(!Application->HintWindow() || !Application->HintWindow()->Visible());

    Hint->HideHint();
    EXPECT_FALSE(Shown());
    Hint->ActivateHint(TPoint(10, 10), "again");
    EXPECT_TRUE(Shown());
    Hint->ActivateHint(TPoint(10, 10), "");
    EXPECT_FALSE(Shown());
    Hint->ActivateHint(TPoint(10, 10), "again");
    Hint->SetSkinData(nullptr);
    EXPECT_FALSE(Shown());
    delete Hint;
}

// Where the component's own text shows for a point (the pointer over a list): 20 pixels below it
// where the text fits, right above it where it would go past the screen's bottom edge (a list
// along the bottom of the screen), moved in from the right edge as far as it must: always whole on
// the screen, never over the point.
TEST(SkinHint, OwnTextShowsBelowOrAboveThePointWholeOnTheScreen)
{
    FormFixture F;
    F.Show();
    auto Skin = ctl_tests::MakeSkin(HintSkin);
    auto* Hint = new TspSkinHint(F.Form());
    Hint->SetSkinData(Skin.get());
    const int Width = GetSystemMetrics(SM_CXSCREEN);
    const int Height = GetSystemMetrics(SM_CYSCREEN);
    struct Row
    {
        const char* Where;
        TPoint At;
    };
    for (const Row& R : {Row{"room below", TPoint(200, 150)}, Row{"at the bottom edge", TPoint(200, Height - 3)},
                         Row{"at the right edge", TPoint(Width - 5, 150)},
                         Row{"in the bottom right corner", TPoint(Width - 1, Height - 1)}})
    {
        SCOPED_TRACE(R.Where);
        Hint->ActivateHint(R.At, "(12/12) A favourite with a long name");
        FormFixture::Pump();
        TspSkinHintWindow* Window = Hint->HintWindow();
        ASSERT_TRUE(Window && Window->Visible());
        RECT Place{};
        GetWindowRect(Window->Handle(), &Place);
        const int W = Place.right - Place.left;
        const int H = Place.bottom - Place.top;
        EXPECT_GE(Place.left, 0);
        EXPECT_GE(Place.top, 0);
        EXPECT_LE(Place.right, Width);
        EXPECT_LE(Place.bottom, Height);
        if (R.At.y + 20 + H <= Height)
            EXPECT_EQ(Place.top, R.At.y + 20);
        else
            EXPECT_EQ(Place.bottom, R.At.y - 2);
        EXPECT_EQ(Place.left, std::min<LONG>(R.At.x, Width - W));
        Hint->HideHint();
    }
    delete Hint;
}

// A shown text belongs to the window under its point and goes by itself, within 3 s on the
// test's clock, once the pointer is no longer over that window or the window can no longer take
// input, with no leave notice needed: the pointer gone to no window, a popup come up under a
// pointer that stays, the window's form disabled by a modal dialog. While the pointer rests on the
// window the text stays.
TEST(SkinHint, OwnTextGoesOnceThePointerIsNoLongerOnItsWindow)
{
    enum class Road
    {
        Stays,
        PointerOff,
        PopupOver,
        FormDisabled
    };
    for (const Road R : {Road::Stays, Road::PointerOff, Road::PopupOver, Road::FormDisabled})
    {
        SCOPED_TRACE(static_cast<int>(R));
        FormFixture F;
        auto* List = new TPanel(F.Form());
        List->SetParent(F.Form());
        List->SetBounds(20, 20, 200, 150);
        F.Show();
        auto* Hint = new TspSkinHint(F.Form());
        int AutoHidden = 0;
        Hint->OnAutoHide = [&AutoHidden](TObject*) { ++AutoHidden; };
        auto Shown = [Hint] { return Hint->HintWindow() && Hint->HintWindow()->Visible(); };
        const TPoint At = List->ClientToScreen(TPoint(50, 40));
        SetCursorPos(At.x, At.y);
        FormFixture::Pump();
        Hint->ActivateHint(At, "(2/3) Two");
        ASSERT_TRUE(Shown());
        EXPECT_EQ(Hint->HintOwner(), List->Handle());

        std::unique_ptr<TForm> Popup;
        switch (R)
        {
        case Road::Stays:
            break;
        case Road::PointerOff:
            SetCursorPos(900, 700);
            break;
        case Road::PopupOver:
            Popup = std::make_unique<TForm>(nullptr);
            Popup->SetBorderStyle(bsNone);
            Popup->SetBounds(At.x - 5, At.y - 5, 150, 200);
            Popup->Show();
            break;
        case Road::FormDisabled:
            EnableWindow(F.Form()->Handle(), FALSE);
            break;
        }
        testing_support::WithheldDeadline Limit(std::chrono::milliseconds(R == Road::Stays ? 600 : 3000));
        while (Shown() && !Limit.Passed())
        {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Shown(), R == Road::Stays);
        EXPECT_EQ(AutoHidden, R == Road::Stays ? 0 : 1);
        EnableWindow(F.Form()->Handle(), TRUE);
        Popup.reset();
        delete Hint;
    }
}

namespace
{
// Items 30 px high: normal look block 1 (blue), active look block 2 (red); frame background 4.
const String MenuSkin = "[MENUITEM]\npictureindex=0\nskinrect=" + ctl_tests::BlockRect(1) +
                        "\nactiveskinrect=" + ctl_tests::BlockRect(2) + "\ndividerrect=" + ctl_tests::BlockRect(3) +
                        "\nitemheight=30\nfontcolor=0\nactivefontcolor=16777215\n"
                        "[POPUPWINDOW]\nbgcolor=" +
                        std::to_string(ctl_tests::BlockColors[6]) + "\n";

struct MenuFixture
{
    MenuFixture() : Menu(nullptr)
    {
        for (const char* Caption : {"First", "-", "Second", "Third"})
        {
            auto* Item = new TMenuItem(&Menu);
            Item->SetCaption(Caption);
            Item->OnClick = [this, Caption](TObject*) { Clicked.push_back(Caption); };
            Menu.Items()->Add(Item);
        }
    }
    TspSkinPopupMenu Menu;
    std::vector<String> Clicked;
};
} // namespace

TEST(SkinPopupMenu, ItemsDrawnFromTheMenuItemRecord)
{
    FormFixture F;
    F.Show();
    auto Skin = ctl_tests::MakeSkin(MenuSkin);
    MenuFixture M;
    TspSkinPopupWindow Window(M.Menu.Items(), nullptr, Skin.get());
    Window.ShowAt(100, 100);
    Window.SetSelected(2);
    FormFixture::Pump();
    const TRect First = Window.ItemRect(0), Line = Window.ItemRect(1), Second = Window.ItemRect(2);
    EXPECT_EQ(First.Height(), 30);
    EXPECT_EQ(Line.Height(), 16);
    const HWND H = Window.Handle();
    EXPECT_TRUE(
        Near(WindowColor(H, First.right - 3, First.top + 2), static_cast<TColor>(ctl_tests::BlockColors[1]), 2));
    EXPECT_TRUE(Near(WindowColor(H, Line.right - 3, Line.top + 2), static_cast<TColor>(ctl_tests::BlockColors[3]), 2));
    EXPECT_TRUE(
        Near(WindowColor(H, Second.right - 3, Second.top + 2), static_cast<TColor>(ctl_tests::BlockColors[2]), 2));
    EXPECT_TRUE(Near(WindowColor(H, 1, 1), static_cast<TColor>(ctl_tests::BlockColors[6]), 2));
}

TEST(SkinPopupMenu, KeysAndMouseFollowTheSkinnedLayout)
{
    FormFixture F;
    F.Show();
    auto Skin = ctl_tests::MakeSkin(MenuSkin);
    MenuFixture M;
    M.Menu.SetSkinData(Skin.get());
    for (UINT Key : {VK_DOWN, VK_DOWN, VK_RETURN})
        WinInput::InjectKey(Key, true), WinInput::InjectKey(Key, false);
    M.Menu.Popup(200, 200);
    EXPECT_EQ(M.Clicked, (std::vector<String>{"Second"}));

    // Item "Third" lies at 2 + 30 + 16 + 30 .. +30 below the top with the skin's heights.
    WinInput::InjectMouseMove(220, 200 + 2 + 30 + 16 + 30 + 15);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    M.Menu.Popup(200, 200);
    EXPECT_EQ(M.Clicked, (std::vector<String>{"Second", "Third"}));

    // Without its skin (freed first) the menu is a plain one and still works.
    Skin.reset();
    EXPECT_EQ(M.Menu.SkinData(), nullptr);
    WinInput::InjectKey(VK_DOWN, true), WinInput::InjectKey(VK_DOWN, false);
    WinInput::InjectKey(VK_RETURN, true), WinInput::InjectKey(VK_RETURN, false);
    M.Menu.Popup(200, 200);
    EXPECT_EQ(M.Clicked.back(), "First");
}

TEST(SkinTrayIcon, RightClickShowsTheSkinnedMenuAtTheCursor)
{
    FormFixture F;
    F.Show();
    auto Skin = ctl_tests::MakeSkin(MenuSkin);
    MenuFixture M;
    M.Menu.SetSkinData(Skin.get());
    // A click on the second item, 30 px items below a 2 px frame: a plain menu has no item there.
    // (The point lies over the form too, so the click reaches the menu's loop before its window
    // shows.)
    M.Menu.OnPopup = [](TObject*) {
        WinInput::InjectMouseMove(220, 200 + 2 + 30 + 16 + 15);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    };
    TspSkinTrayIcon Tray(nullptr);
    Tray.SetPopupMenu(&M.Menu);
    Tray.SetVisible(true);
    SetCursorPos(200, 200);
    ASSERT_TRUE(WinShell::TrayIconMouse(Tray.Handle(), 1, WM_RBUTTONUP));
    FormFixture::Pump();
    EXPECT_EQ(M.Clicked, (std::vector<String>{"Second"}));
}

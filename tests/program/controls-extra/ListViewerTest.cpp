// The list viewer on a headless form without a skin: layout and scrolling by the cell rules,
// selection by mouse, band and keys, wheel, big buttons, item hints and the zero-size guards.

#include "controls-extra/TKVDListViewer.h"

#include "platform/vcl/ControlTestSupport.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/WindowMessages.h"

#include <gtest/gtest.h>

#include <vector>

using control_tests::FormFixture;

// Outside an anonymous namespace: the test files are compiled together in batches.
class ListViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Viewer = new TKVDListViewer(Form.Form());
        Viewer->SetParent(Form.Form());
        Viewer->SetBounds(0, 0, 480, 320);
        Form.Show();
        Viewer->OnChangeSelection = [this](TObject*) { ++Changes; };
        Viewer->OnSelectItem = [this](TObject*, TKVDListItem* Item, bool Selected) {
            Events.push_back(Selected ? Item->Index : -1 - Item->Index);
        };
    }
    // A press and release at a client point with MK_ keys held.
    void Click(int X, int Y, WPARAM Keys = 0)
    {
        Viewer->Perform(WM_LBUTTONDOWN, Keys | MK_LBUTTON, MAKEPOINTLPARAM(X, Y));
        Viewer->Perform(WM_LBUTTONUP, Keys, MAKEPOINTLPARAM(X, Y));
    }
    // The centre of cell Index.
    TPoint Centre(int Index) const
    {
        const TRect R = Viewer->CellRect(Index);
        return TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2);
    }
    void ClickItem(int Index, WPARAM Keys = 0) { Click(Centre(Index).x, Centre(Index).y, Keys); }
    std::vector<int> Selected() const
    {
        std::vector<int> Result;
        for (int I = 0; I < Viewer->Count(); ++I)
            if (Viewer->GetItem(I)->Selected)
                Result.push_back(I);
        return Result;
    }
    void Key(WORD Vk) { Viewer->Perform(CN_KEYDOWN, Vk, 0); }

    FormFixture Form{600, 400};
    TKVDListViewer* Viewer = nullptr;
    int Changes = 0;
    std::vector<int> Events; // index for a selection, -1 - index for a deselection
};

TEST_F(ListViewerTest, LaysCellsOutInRowsAndColumns)
{
    Viewer->SetCount(9);
    // (480 - 10) / (90 + 10) = 4 columns; 9 items make 3 rows, 3 * 100 + 10 = 310 high: no bar.
    EXPECT_FALSE(Viewer->ScrollBar()->Visible());
    EXPECT_EQ(Viewer->CellRect(3), TRect(310, 10, 400, 100));
    EXPECT_EQ(Viewer->CellRect(4), TRect(10, 110, 100, 200));
    EXPECT_EQ(Viewer->CellRect(8), TRect(10, 210, 100, 300));
    // 300 high: the range of 310 needs the bar, a page of the item area's height.
    Viewer->SetHeight(300);
    ASSERT_TRUE(Viewer->ScrollBar()->Visible());
    EXPECT_EQ(Viewer->ScrollBar()->Max(), 310);
    EXPECT_EQ(Viewer->ScrollBar()->PageSize(), 300);
    EXPECT_EQ(Viewer->ItemArea().right, Viewer->ScrollBar()->Left());

    Viewer->SetHeight(320);
    struct TCase
    {
        eAutoSizeType AutoSize;
        bool SaveAspect;
        int Width, Height, XBetween;
    } Cases[] = {
        {astInterval, false, 90, 90, 5}, // 5 columns, (480 - 450) / 6
        {astWidth, false, 107, 90, 10},  // 4 columns, (480 - 50) / 4
        {astWidth, true, 107, 107, 10},  // the height follows in the old proportion
    };
    for (const TCase& C : Cases)
    {
        Viewer->SetAutoSize(astNone);
        Viewer->UpdateLayout(90, 90, 10, 10, true);
        Viewer->SetSaveAspect(C.SaveAspect);
        Viewer->SetAutoSize(C.AutoSize);
        EXPECT_EQ(Viewer->ItemWidth(), C.Width) << int(C.AutoSize) << C.SaveAspect;
        EXPECT_EQ(Viewer->ItemHeight(), C.Height) << int(C.AutoSize) << C.SaveAspect;
        EXPECT_EQ(Viewer->XBetweenItem(), C.XBetween) << int(C.AutoSize) << C.SaveAspect;
    }
}

TEST_F(ListViewerTest, HorizontalRowFollowsTheHeight)
{
    Viewer->SetBigScrollButton(false);
    Viewer->SetOrientation(Horizontal);
    Viewer->SetCount(3);
    EXPECT_EQ(Viewer->ItemHeight(), 320 - 20) << "no bar: the whole height less two gaps";
    Viewer->SetItemHeight(50);
    EXPECT_EQ(Viewer->ItemHeight(), 300) << "ignored in Horizontal orientation";
    Viewer->SetCount(6); // 6 * 100 + 10 = 610 > 480: the bar shows below the row
    ASSERT_TRUE(Viewer->ScrollBar()->Visible());
    EXPECT_EQ(Viewer->ItemHeight(), Viewer->ScrollBar()->Top() - 20);
    EXPECT_EQ(Viewer->CellRect(1).left, 110);
    // End selects the last item and scrolls it into view; vertical keys do nothing here.
    ClickItem(0);
    for (WORD Vk : {VK_DOWN, VK_NEXT, VK_UP, VK_PRIOR})
        Key(Vk);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    Key(VK_END);
    EXPECT_EQ(Selected(), std::vector<int>{5});
    // The last cell's right edge (600) comes to the area's right edge (480).
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 600 - 480);
    EXPECT_EQ(Viewer->LastVisibleItem()->Index, 5);
}

TEST_F(ListViewerTest, MouseSelectionRules)
{
    Viewer->SetCount(8);
    // Shift without a previous press selects from item 0.
    ClickItem(2, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    // A click on a selected item keeps the rest; Ctrl toggles one item.
    ClickItem(1);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    ClickItem(5, MK_CONTROL);
    ClickItem(0, MK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 5}));
    // A plain click on an unselected item selects it alone; Shift extends from the last press.
    ClickItem(6);
    ClickItem(3, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6}));
    // A click on empty space clears a multiple selection.
    Click(470, 300);
    EXPECT_TRUE(Selected().empty());

    // Single selection: turning MultySelect off deselects every item, each with its event.
    ClickItem(1);
    ClickItem(2, MK_SHIFT);
    Events.clear();
    Viewer->SetMultySelect(false);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Events, (std::vector<int>{-3, -2}));
    ClickItem(4);
    ClickItem(6, MK_SHIFT);
    EXPECT_EQ(Selected(), std::vector<int>{6}) << "Shift does not extend in single selection";
    Viewer->SetCanExistNoSelectItem(false);
    Click(470, 300);
    EXPECT_EQ(Selected(), std::vector<int>{6}) << "empty space keeps the one selected item";
    ClickItem(6, MK_CONTROL);
    EXPECT_TRUE(Selected().empty()) << "Ctrl-click deselects even then";
}

TEST_F(ListViewerTest, BandSelectsCellsItCrossesAndTellsOnce)
{
    Viewer->SetCount(8);
    ClickItem(7);
    Viewer->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(5, 5)); // the gap before item 0
    Changes = 0;
    // From the gap into item 5 (second row, second column): items 0, 1, 4 and 5.
    Viewer->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKEPOINTLPARAM(150, 150));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 4, 5}));
    // One for the selection cleared by the first move, one for the band.
    EXPECT_EQ(Changes, 2);
    EXPECT_TRUE(Viewer->BandActive());
    Changes = 0;
    Viewer->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKEPOINTLPARAM(150, 152));
    EXPECT_EQ(Changes, 0) << "nothing changed, nothing told";
    Viewer->Perform(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(150, 152));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 4, 5})) << "a band release keeps its selection";
    EXPECT_EQ(Viewer->BandPoint(), Viewer->BandAnchor());
}

TEST_F(ListViewerTest, KeysMoveTheSelection)
{
    Viewer->SetCount(20); // 4 columns, 5 rows: 510 high, the bar shows
    ASSERT_TRUE(Viewer->ScrollBar()->Visible());
    const int Columns = Viewer->ItemArea().Width() / 100;
    // A page: the rows in the area (320 / 110) times the bar's left over 2 gaps and a cell.
    const int Page = (320 / 110) * Viewer->ScrollBar()->Left() / 110;
    struct TCase
    {
        WORD Key;
        int From, To;
    } Cases[] = {
        {VK_RIGHT, 0, 1},   {VK_LEFT, 0, 0}, {VK_DOWN, 1, 1 + Columns}, {VK_UP, 1 + Columns, 1}, {VK_END, 3, 19},
        {VK_RIGHT, 19, 19}, {VK_HOME, 7, 0}, {VK_NEXT, 0, Page},        {VK_PRIOR, Page + 1, 1},
    };
    for (const TCase& C : Cases)
    {
        ClickItem(C.From);
        Viewer->MakeVisible(Viewer->GetItem(C.From));
        Key(C.Key);
        EXPECT_EQ(Selected(), std::vector<int>{C.To}) << C.Key << " from " << C.From;
    }
    // The last item is scrolled into view.
    Key(VK_END);
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 510 - 320 + 10 - 10);
    // Keys reach OnWMChar after the viewer's own handling, items or not.
    int Chars = 0;
    Viewer->OnWMChar = [&](TObject*, TMessage&) { ++Chars; };
    Key('X');
    Viewer->SetCount(0);
    Key(VK_RIGHT);
    EXPECT_EQ(Chars, 2);
    // A control of no width drops keys altogether.
    Viewer->SetWidth(0);
    Key(VK_RIGHT);
    EXPECT_EQ(Chars, 2);
}

TEST_F(ListViewerTest, CtrlASelectsAllOnlyInMultipleSelection)
{
    Viewer->SetCount(5);
    Viewer->SetFocus();
    FormFixture::Key('A', VK_CONTROL);
    EXPECT_EQ(Selected().size(), 5u);
    Viewer->SetMultySelect(false);
    FormFixture::Key('A', VK_CONTROL);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListViewerTest, WheelScrollsTenPixelsPerFullNotch)
{
    Viewer->SetCount(20);
    auto Wheel = [&](int Delta) {
        Viewer->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(Delta))), 0);
    };
    int Scrolls = 0;
    Viewer->OnScroll = [&](TObject*) { ++Scrolls; };
    Wheel(-240);
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 20);
    Wheel(-119);
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 20) << "a partial notch does not scroll";
    Viewer->OnMouseWheelHandler = [](TObject*, bool& Acsept) { Acsept = false; };
    Wheel(120);
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 20) << "refused by the handler";
    EXPECT_EQ(Scrolls, 1);
    // The first visible item follows the offset: row 0 ends at 100, above 20.
    EXPECT_EQ(Viewer->FirstVisibleItem()->Index, 0);
    Viewer->OnMouseWheelHandler = nullptr;
    Wheel(-1200);
    EXPECT_EQ(Viewer->FirstVisibleItem()->Index, 4);
}

TEST_F(ListViewerTest, BigButtonsStepByTheLargestOfTheirSteps)
{
    Viewer->SetOrientation(Horizontal);
    Viewer->SetCount(30); // 3010 long
    ASSERT_NE(Viewer->LeftButton(), nullptr);
    ASSERT_NE(Viewer->RightButton(), nullptr);
    EXPECT_EQ(Viewer->ItemArea().left, 20);
    EXPECT_EQ(Viewer->ItemArea().right, 460);
    Viewer->RightButton()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(5, 5));
    EXPECT_EQ(Viewer->ScrollDirection(), 2);
    EXPECT_TRUE(Viewer->Timer()->Enabled());
    Viewer->ScrollStep(nullptr);
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 10);
    // The release completes a click, which steps once more before the direction is dropped.
    Viewer->RightButton()->Perform(WM_LBUTTONUP, 0, MAKEPOINTLPARAM(5, 5));
    EXPECT_EQ(Viewer->ScrollDirection(), 0);
    EXPECT_FALSE(Viewer->Timer()->Enabled());
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 20);
    Viewer->SetCount(3000); // 300010 long: a thousandth is 300
    Viewer->LeftButton()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(5, 5));
    Viewer->ScrollBar()->SetPosition(1000);
    Viewer->ScrollStep(nullptr);
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 700);
    Viewer->SetBigScrollButton(false);
    EXPECT_EQ(Viewer->LeftButton(), nullptr);
}

TEST_F(ListViewerTest, DrawsOnlyTheVisibleCells)
{
    Viewer->SetCount(40);
    std::vector<int> Drawn;
    Viewer->OnDrawItem = [&](TObject*, TBitmap*, TKVDListItem* Item, TRect, bool& DefaultDraw) {
        EXPECT_TRUE(DefaultDraw);
        Drawn.push_back(Item->Index);
    };
    Viewer->ScrollBar()->SetPosition(150); // rows from y -140: row 1 (bottom 60) is the first shown
    Viewer->Repaint();
    FormFixture::Pump();
    ASSERT_FALSE(Drawn.empty());
    EXPECT_EQ(Drawn.front(), 4);
    // Row 4 starts at 260, row 5 at 360, beyond the control's height: rows 1-4 are drawn.
    EXPECT_EQ(Drawn.back(), 19);
    EXPECT_EQ(Drawn.size(), 16u);
    EXPECT_EQ(Viewer->FirstVisibleItem()->Index, 4);
    EXPECT_EQ(Viewer->LastVisibleItem()->Index, 19);
}

TEST_F(ListViewerTest, DeletingTheHotOrPressedItemForgetsIt)
{
    Viewer->SetCount(4);
    ClickItem(1);
    const TPoint P = Centre(1);
    Viewer->Perform(WM_MOUSEMOVE, 0, MAKEPOINTLPARAM(P.x, P.y));
    ASSERT_EQ(Viewer->HotItem(), Viewer->GetItem(1));
    ASSERT_EQ(Viewer->PressedItem(), Viewer->GetItem(1));
    Events.clear();
    Changes = 0;
    Viewer->Delete(1);
    EXPECT_EQ(Viewer->HotItem(), nullptr);
    EXPECT_EQ(Viewer->PressedItem(), nullptr);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Viewer->GetItem(1)->Index, 1);
}

TEST_F(ListViewerTest, ItemHintsReplaceTheViewersHint)
{
    Viewer->SetHint("viewer");
    Viewer->SetCount(3);
    Viewer->GetItem(0)->ShowHint = true;
    Viewer->GetItem(0)->Hint = "first";
    auto Move = [&](int Index) {
        const TPoint P = Index < 0 ? TPoint(470, 300) : Centre(Index);
        Viewer->Perform(WM_MOUSEMOVE, 0, MAKEPOINTLPARAM(P.x, P.y));
    };
    Move(0);
    EXPECT_EQ(Viewer->Hint(), "first");
    EXPECT_TRUE(Viewer->GetItem(0)->Hot);
    EXPECT_TRUE(Viewer->Timer()->Enabled()) << "the hint waits for the hint pause";
    Move(1);
    EXPECT_EQ(Viewer->Hint(), "") << "an item without its own hint clears the viewer's";
    EXPECT_FALSE(Viewer->GetItem(0)->Hot);
    Move(-1);
    EXPECT_EQ(Viewer->Hint(), "viewer");
}

TEST_F(ListViewerTest, ZeroDivisorsDoNothing)
{
    Viewer->SetCount(30);
    Viewer->SetWidth(50); // narrower than a cell and two gaps
    Viewer->ScrollBar()->SetPosition(100);
    Viewer->MakeVisible(Viewer->GetItem(29));
    EXPECT_EQ(Viewer->ScrollBar()->Position(), 100);
    Viewer->UpdateLayout(0, 0, 0, 0, true);
    ClickItem(0);
    for (WORD Vk : {VK_NEXT, VK_DOWN})
        Key(Vk);
    Viewer->SetSaveAspect(true);
    Viewer->UpdateLayout(50, 40, 10, 10, true);
    EXPECT_EQ(Viewer->ItemWidth(), 50);
    EXPECT_EQ(Viewer->ItemHeight(), 40) << "no old proportion to keep";
    Viewer->SetOrientation(Horizontal);
    Viewer->UpdateLayout(30, 30, 10, 10, true);
    EXPECT_GT(Viewer->ItemWidth(), 0);
}

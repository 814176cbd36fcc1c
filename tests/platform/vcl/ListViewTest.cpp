/*
 * Drives a list view on a real form with injected mouse and keyboard input, then checks selection,
 * focus, events, item geometry and painted pixels. The fixture builds the same report list of five
 * items in two columns before each test and records selection events. Tests turn labels and rows
 * into click points through DisplayRect, so they follow the control's own layout. Input goes to
 * the focused window and is handled while messages are pumped, so showing, focusing and pumping
 * come before any check.
 */
#include "ControlTestSupport.h"

#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TImageList.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "vcl/TStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using control_tests::FormFixture;

namespace
{
// Owns the form and a focused list in report view with the items "Item 0" to "Item 4". The second
// column holds the index times 100, right aligned. Tests start with nothing clicked and change
// options such as MultiSelect themselves.
class ListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form is passed as the owner, so the fixture keeps a plain pointer and does not
        // delete the list.
        List = new TListView(Fixture.Form());
        List->SetParent(Fixture.Form());
        List->SetBounds(10, 10, 300, 200);
        List->SetViewStyle(vsReport);
        // Keeps the selection visible when the list does not have the focus.
        List->SetHideSelection(false);
        TListColumn* Name = List->Columns()->Add();
        Name->SetCaption("Name");
        Name->SetWidth(150);
        TListColumn* Size = List->Columns()->Add();
        Size->SetCaption("Size");
        Size->SetWidth(100);
        Size->SetAlignment(taRightJustify);
        for (int i = 0; i < 5; ++i)
        {
            TListItem* Item = List->Items()->Add();
            Item->SetCaption("Item " + std::to_string(i));
            Item->SubItems()->Add(std::to_string(i * 100));
        }
        // Records one string per notice: "+" and the caption for a selected item, "-" for one that
        // lost the selection.
        List->OnSelectItem = [this](TObject*, TListItem* Item, bool Selected) {
            Events.push_back((Selected ? "+" : "-") + Item->Caption());
        };
        // The form has to be visible before the list can take the focus, and without the focus the
        // injected keys would not reach it.
        Fixture.Show();
        List->SetFocus();
        FormFixture::Pump();
    }

    // A point on an item's label.
    TPoint LabelPoint(int Index) const
    {
        const TRect R = List->Items()->Item(Index)->DisplayRect(drLabel);
        // Eight pixels inside the left edge and halfway down, so the point is on the label and
        // clear of its borders. The coordinates are relative to the list.
        return TPoint(R.left + 8, (R.top + R.bottom) / 2);
    }
    // Holds the modifier key down for the whole click and releases it afterwards. The last pump
    // lets the release be processed, so the key does not affect the next step.
    void ClickItem(int Index, UINT Modifier = 0)
    {
        if (Modifier)
            WinInput::InjectKey(Modifier, true);
        const TPoint P = LabelPoint(Index);
        FormFixture::Click(List, P.x, P.y);
        if (Modifier)
        {
            WinInput::InjectKey(Modifier, false);
            FormFixture::Pump();
        }
    }
    // Indexes come out in ascending order, whatever the order of selection, so tests can compare
    // with sorted lists.
    std::vector<int> SelectedIndexes() const
    {
        std::vector<int> Result;
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->Items()->Item(i)->Selected())
                Result.push_back(i);
        return Result;
    }

    FormFixture Fixture;
    TListView* List = nullptr;
    std::vector<std::string> Events;
};
} // namespace

TEST_F(ListViewTest, ClickSelectsOneItemAndCtrlClickExtendsOnlyWithMultiSelect)
{
    ClickItem(1);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({1}));
    EXPECT_EQ(List->ItemFocused(), List->Items()->Item(1));
    ClickItem(3);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({3}));
    // The old item is reported as deselected before the new one is reported as selected.
    EXPECT_EQ(Events, (std::vector<std::string>{"+Item 1", "-Item 1", "+Item 3"}));

    // Without MultiSelect Ctrl changes nothing about the single selection.
    ClickItem(0, VK_CONTROL);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({0}));

    List->SetMultiSelect(true);
    // Item 0 is still selected from the click before, so the two Ctrl clicks make three.
    ClickItem(2, VK_CONTROL);
    ClickItem(4, VK_CONTROL);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({0, 2, 4}));
    EXPECT_EQ(List->SelCount(), 3);
    ClickItem(2, VK_CONTROL); // toggles off
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({0, 4}));
    // A plain click drops the rest of the selection and sets the starting point for the Shift
    // click, which then selects from 1 to 3.
    ClickItem(1);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({1}));
    ClickItem(3, VK_SHIFT);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({1, 2, 3}));

    // A click on empty space clears the selection.
    FormFixture::Click(List, 100, 190);
    EXPECT_TRUE(SelectedIndexes().empty());
    EXPECT_EQ(List->Selected(), nullptr);
}

TEST_F(ListViewTest, KeyboardMovesFocusAndSelection)
{
    struct Step
    {
        UINT Key;
        UINT Modifier;
        int Focused;
        std::vector<int> Selected;
    };
    List->SetMultiSelect(true);
    ClickItem(0);
    // Each step continues from the state the previous one left. Ctrl with an arrow moves the focus
    // without touching the selection, so item 4 stays selected while 3 has the focus; Ctrl and
    // Space then add item 3. Up on the first item stays there, and Page Down reaches the last item
    // because the five rows fit on one page.
    const Step Steps[] = {
        {VK_DOWN, 0, 1, {1}},
        {VK_DOWN, VK_SHIFT, 2, {1, 2}},
        {VK_END, 0, 4, {4}},
        {VK_UP, VK_CONTROL, 3, {4}},
        {VK_SPACE, VK_CONTROL, 3, {3, 4}},
        {VK_HOME, 0, 0, {0}},
        {VK_UP, 0, 0, {0}},
        {VK_NEXT, 0, 4, {4}},
    };
    for (const Step& S : Steps)
    {
        FormFixture::Key(S.Key, S.Modifier);
        // Guards the next line, which would otherwise use a null item.
        ASSERT_NE(List->ItemFocused(), nullptr);
        EXPECT_EQ(List->ItemFocused()->Index(), S.Focused) << "key " << S.Key;
        EXPECT_EQ(SelectedIndexes(), S.Selected) << "key " << S.Key;
    }
}

TEST_F(ListViewTest, OnKeyDownSeesTheKeyFirstAndMayEatIt)
{
    ClickItem(4);
    List->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_DOWN && List->Selected() == List->Items()->Item(4))
        {
            // Setting the key to zero stops the default handling. Otherwise Down would go on from
            // the newly focused item 0 to item 1, and the check for index 0 would fail.
            Key = 0;
            List->Items()->Item(0)->SetSelected(true);
            List->Items()->Item(0)->SetFocused(true);
        }
    };
    FormFixture::Key(VK_DOWN);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>({0}));
    EXPECT_EQ(List->ItemFocused()->Index(), 0);
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpaceWithStateChanges)
{
    List->SetCheckboxes(true);
    FormFixture::Pump();
    std::vector<std::string> Changes;
    // The changing event comes before the switch and still sees the old state, the change event
    // sees the new one. One click therefore logs "off" and then "on".
    List->OnChanging = [&](TObject*, TListItem* Item, TItemChange Change, bool&) {
        if (Change == ctState)
            Changes.push_back("changing " + Item->Caption() + (Item->Checked() ? " on" : " off"));
    };
    List->OnChange = [&](TObject*, TListItem* Item, TItemChange Change) {
        if (Change == ctState)
            Changes.push_back("change " + Item->Caption() + (Item->Checked() ? " on" : " off"));
    };
    const TRect Bounds = List->Items()->Item(2)->DisplayRect(drBounds);
    // The check box sits at the left end of the row, before the label, and nine pixels in is on
    // it.
    FormFixture::Click(List, Bounds.left + 9, (Bounds.top + Bounds.bottom) / 2);
    EXPECT_TRUE(List->Items()->Item(2)->Checked());
    EXPECT_TRUE(SelectedIndexes().empty()) << "a click on the box leaves the selection";
    EXPECT_EQ(Changes, (std::vector<std::string>{"changing Item 2 off", "change Item 2 on"}));

    // Space acts on the focused item, so item 1 is clicked first.
    ClickItem(1);
    FormFixture::Key(VK_SPACE);
    EXPECT_TRUE(List->Items()->Item(1)->Checked());
    FormFixture::Key(VK_SPACE);
    EXPECT_FALSE(List->Items()->Item(1)->Checked());

    // A refused change keeps the box as it is.
    List->OnChanging = [](TObject*, TListItem*, TItemChange, bool& Allow) { Allow = false; };
    FormFixture::Key(VK_SPACE);
    EXPECT_FALSE(List->Items()->Item(1)->Checked());
}

TEST_F(ListViewTest, InPlaceEditAcceptsWithEnterAndRestoresWithEscape)
{
    std::vector<std::string> Edited;
    List->OnEdited = [&](TObject*, TListItem*, String& S) {
        // The text is stored before it is changed, so the log shows what was typed and the caption
        // shows what the handler made of it.
        Edited.push_back(S);
        if (S == "renamed")
            S = "Renamed";
    };
    TListItem* Item = List->Items()->Item(1);
    ASSERT_TRUE(Item->EditCaption());
    EXPECT_TRUE(List->IsEditing());
    // The typed text replaces the old caption instead of being added to it.
    FormFixture::Type("renamed");
    FormFixture::Key(VK_RETURN);
    EXPECT_FALSE(List->IsEditing());
    EXPECT_EQ(Edited, std::vector<std::string>({"renamed"}));
    EXPECT_EQ(Item->Caption(), "Renamed") << "OnEdited may change the text";

    ASSERT_TRUE(Item->EditCaption());
    FormFixture::Type("xyz");
    FormFixture::Key(VK_ESCAPE);
    EXPECT_FALSE(List->IsEditing());
    EXPECT_EQ(Item->Caption(), "Renamed");
    // Still one entry: leaving with Escape does not call OnEdited.
    EXPECT_EQ(Edited.size(), 1u);

    // Backspace and a partial edit after moving the caret.
    ASSERT_TRUE(Item->EditCaption());
    // End drops the initial selection and puts the caret after the last letter, so each Backspace
    // removes one letter: "Renamed" becomes "Renam". With the selection in place the first
    // Backspace would clear the whole text.
    FormFixture::Key(VK_END);
    FormFixture::Key(VK_BACK);
    FormFixture::Key(VK_BACK);
    FormFixture::Key(VK_RETURN);
    EXPECT_EQ(Item->Caption(), "Renam");

    List->OnEditing = [](TObject*, TListItem*, bool& Allow) { Allow = false; };
    EXPECT_FALSE(Item->EditCaption());
    EXPECT_FALSE(List->IsEditing());
    // The handler is removed so that the refusal below can come only from ReadOnly.
    List->OnEditing = nullptr;
    List->SetReadOnly(true);
    EXPECT_FALSE(Item->EditCaption());
}

TEST_F(ListViewTest, CustomDrawHooksAreCalledAndDefaultDrawIsHonoured)
{
    std::vector<std::string> Drawn;
    int SubItemCalls = 0;
    List->OnCustomDrawItem = [&](TObject*, TListItem* Item, TCustomDrawState, bool& DefaultDraw) {
        Drawn.push_back(Item->Caption());
        // Clearing DefaultDraw leaves the row's label empty and also skips its sub-item, so five
        // items give four sub-item calls.
        if (Item->Index() == 1)
            DefaultDraw = false; // item 1 is drawn by nobody
        if (Item->Index() == 2)
            List->Canvas()->Font()->SetColor(clRed);
    };
    List->OnCustomDrawSubItem = [&](TObject*, TListItem*, int SubItem, TCustomDrawState, bool&) {
        // Sub-items count from 1 here; 0 would be the caption column.
        EXPECT_EQ(SubItem, 1);
        ++SubItemCalls;
    };
    List->Repaint();
    FormFixture::Pump();
    ASSERT_EQ(Drawn.size(), 5u);
    EXPECT_EQ(Drawn[0], "Item 0");
    EXPECT_EQ(SubItemCalls, 4) << "sub-items of items that were not drawn are not asked for";

    // Counts pixels in the first 60 columns of a label. With clNone every pixel that differs from
    // the window colour counts; otherwise the match must be exact, so blended glyph edges are
    // ignored and the limit for red text can be low.
    auto InkIn = [&](int Index, TColor Ink) {
        const TRect R = List->Items()->Item(Index)->DisplayRect(drLabel);
        int Count = 0;
        for (int Y = R.top; Y < R.bottom; ++Y)
            for (int X = R.left; X < R.left + 60; ++X)
            {
                const TColor C = FormFixture::Pixel(Fixture.Form(), List, X, Y);
                Count += (Ink == clNone ? C != static_cast<TColor>(ColorToRGB(clWindow)) : C == Ink) ? 1 : 0;
            }
        return Count;
    };
    EXPECT_GT(InkIn(0, clNone), 10);
    EXPECT_EQ(InkIn(1, clNone), 0);
    EXPECT_GT(InkIn(2, clRed), 5) << "the default drawing uses the font colour the handler set";
}

TEST_F(ListViewTest, GetItemAtHitsIconsLabelsAndRowsByRowSelect)
{
    const TRect Label1 = List->Items()->Item(1)->DisplayRect(drLabel);
    const TRect Bounds1 = List->Items()->Item(1)->DisplayRect(drBounds);
    struct Case
    {
        TPoint P;
        bool RowSelect;
        int Expected;
    };
    // The second and third cases use the same point and differ just in RowSelect: 200 pixels in is
    // past the first column's 150, so it belongs to the item only when whole rows react.
    const Case Cases[] = {
        {TPoint(Label1.left + 2, Label1.top + 2), false, 1},
        {TPoint(Bounds1.left + 200, Bounds1.top + 2), false, -1}, // in the sub-item column
        {TPoint(Bounds1.left + 200, Bounds1.top + 2), true, 1},
        {TPoint(Bounds1.left + 2, 190), false, -1}, // below the last item
        {TPoint(Bounds1.left + 2, 2), false, -1},   // on the header
    };
    for (const Case& C : Cases)
    {
        List->SetRowSelect(C.RowSelect);
        TListItem* Item = List->GetItemAt(C.P.x, C.P.y);
        // No item is reported as null, which is turned into -1 so that it fits the table.
        EXPECT_EQ(Item ? Item->Index() : -1, C.Expected) << C.P.x << "," << C.P.y;
    }
    EXPECT_NE(List->HeaderHandle(), nullptr);
    EXPECT_EQ(List->TopItem(), List->Items()->Item(0));
}

TEST_F(ListViewTest, ScrollingMakeVisibleAndDeletion)
{
    List->BeginUpdate();
    // Adds 55 items to the five from the fixture, 60 in all, far more than fit, inside one update
    // block.
    for (int i = 5; i < 60; ++i)
        List->Items()->Add()->SetCaption("Item " + std::to_string(i));
    List->EndUpdate();
    const int Rows = List->VisibleRowCount();
    EXPECT_GT(Rows, 3);
    EXPECT_LT(Rows, 20);
    // With false a partly visible row is not enough, so the row must end up wholly between the
    // header and the bottom edge.
    List->Items()->Item(50)->MakeVisible(false);
    const TRect R = List->Items()->Item(50)->DisplayRect(drBounds);
    EXPECT_GE(R.top, List->HeaderHeight());
    EXPECT_LE(R.bottom, 200);
    EXPECT_NE(List->TopItem(), List->Items()->Item(0));
    // A distance far beyond the content is cut off at the first item.
    List->Scroll(0, -100000);
    EXPECT_EQ(List->TopItem(), List->Items()->Item(0));

    std::vector<int> CountsSeen;
    // Runs while the item is still in the list, so the count includes the item being deleted.
    List->OnDeletion = [&](TObject*, TListItem* Item) {
        CountsSeen.push_back(List->Items()->Count());
        EXPECT_GE(Item->Index(), 0) << "the item is still in the list";
    };
    List->Items()->Item(3)->SetFocused(true);
    // Deleting the focused item leaves no focus, so ItemFocused does not point to a dead item. The
    // later items move up by one, so "Item 4" is now at index 3.
    List->Items()->Delete(3);
    EXPECT_EQ(List->ItemFocused(), nullptr);
    EXPECT_EQ(List->Items()->Item(3)->Caption(), "Item 4");
    List->Items()->Clear();
    EXPECT_EQ(List->Items()->Count(), 0);
    // The single deletion saw 60 items. Clear then went from 59 down to 1, one call per item.
    EXPECT_EQ(CountsSeen.front(), 60);
    EXPECT_EQ(CountsSeen.back(), 1);
}

TEST_F(ListViewTest, AutoArrangedIconsFollowTheWidthAndScrollBothWays)
{
    // Thumbnails whose cell (140 + 44) is wider than the narrow list: one column, scrolled down
    // to the later items and sideways to the cell's right part.
    TImageList Thumbnails(nullptr);
    Thumbnails.SetWidth(140);
    Thumbnails.SetHeight(120);
    List->SetViewStyle(vsIcon);
    List->SetLargeImages(&Thumbnails);
    List->IconOptions()->SetAutoArrange(true);
    // The cell is 184 wide and the list 180, so a second column cannot fit and a few pixels of
    // each cell stay out of view.
    List->SetBounds(10, 10, 180, 200);
    FormFixture::Pump();
    const TRect First = List->Items()->Item(0)->DisplayRect(drBounds);
    const TRect Second = List->Items()->Item(1)->DisplayRect(drBounds);
    EXPECT_EQ(Second.left, First.left);
    EXPECT_GE(Second.top, First.bottom);
    List->Items()->Item(4)->MakeVisible(false);
    EXPECT_LE(List->Items()->Item(4)->DisplayRect(drBounds).bottom, List->ClientHeight());
    List->Scroll(100, 0);
    // Scrolling right moves items to the left, so the shift is the old left edge minus the new
    // one. The request for 100 is cut to what the cell actually reaches past the visible area.
    const int Shifted = First.left - List->Items()->Item(0)->DisplayRect(drBounds).left;
    EXPECT_GT(Shifted, 0);
    EXPECT_LT(Shifted, 100) << "no further than the cell reaches past the area";

    // Wide enough for three cells: three on the first line.
    List->SetBounds(10, 10, 600, 400);
    FormFixture::Pump();
    EXPECT_EQ(List->Items()->Item(2)->DisplayRect(drBounds).top, List->Items()->Item(0)->DisplayRect(drBounds).top);
    EXPECT_GT(List->Items()->Item(3)->DisplayRect(drBounds).top, List->Items()->Item(0)->DisplayRect(drBounds).top);
}

TEST_F(ListViewTest, ReportViewRendersToPngWithHeaderRowsAndSelection)
{
    List->SetRowSelect(true);
    ClickItem(1);
    List->Items()->Item(3)->SetChecked(true);
    const std::string Path = ::testing::TempDir() + "/listview_report.png";
    // The image is kept for looking at by eye; the checks below read the window's pixels directly
    // and do not load the file.
    ASSERT_TRUE(display::SaveWindowImage(Fixture.Form()->Handle(), Path));
    const int HeaderMid = List->HeaderHeight() / 2;
    // Column 140 is still inside the first header, which is 150 wide, but well past the word
    // "Name", so it shows plain background.
    EXPECT_EQ(FormFixture::Pixel(Fixture.Form(), List, 140, HeaderMid), static_cast<TColor>(ColorToRGB(clBtnFace)));
    const TRect Row1 = List->Items()->Item(1)->DisplayRect(drBounds);
    // Column 240 lies in the second column, so this shows that RowSelect carries the highlight
    // beyond the label. One pixel below the row's top edge keeps the probe above the digits.
    EXPECT_EQ(FormFixture::Pixel(Fixture.Form(), List, 240, Row1.top + 1),
              static_cast<TColor>(ColorToRGB(clHighlight)));
    const TRect Row2 = List->Items()->Item(2)->DisplayRect(drBounds);
    // The row below is not selected and must keep the window colour, so the highlight does not
    // spill over.
    EXPECT_EQ(FormFixture::Pixel(Fixture.Form(), List, 240, Row2.top + 1), static_cast<TColor>(ColorToRGB(clWindow)));
}

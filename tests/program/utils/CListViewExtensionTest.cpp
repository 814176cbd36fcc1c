/*
 * Drives a CListViewExtension attached to a three-item report list on a headless form, and checks
 * what still reaches the list's own event handlers. The fixture installs recording handlers first.
 * A test then attaches the extension, which from there on sits between the list and those
 * handlers, and compares the records. Tests of the selection delay put a FakeClock in place,
 * advance it and pump the application's messages before they look. Most features are also switched
 * off again, to see that the list behaves as before.
 */
#include "utils/CListViewExtension.h"
#include "utils/CListViewTextPanel.h"

#include "display/Display.h"
#include "platform/vcl/ControlTestSupport.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TForm.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using testing_support::PumpApplication;

// A form with a report list of three items whose own handlers record what reaches them.
class ListViewExtensionTest : public ::testing::Test
{
protected:
    // One call of the list's own OnSelectItem. Tick is taken inside the handler, so a test can
    // tell a delayed call from an immediate one.
    struct TSelectCall
    {
        TListItem* Item;
        bool Selected;
        DWORD Tick;
    };

    void SetUp() override
    {
        // Has to come before the first window is made. The items are added before the handlers are
        // set, so filling the list leaves no records.
        display::UseHeadless();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(100, 100, 300, 200);
        List = new TListView(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(10, 10, 280, 180);
        List->SetViewStyle(vsReport);
        List->Columns()->Add()->SetCaption("Channel");
        for (const char* Name : {"One", "Two", "Three"})
            List->Items()->Add()->SetCaption(Name);
        List->OnSelectItem = [this](TObject*, TListItem* Item, bool Selected) {
            Selects.push_back({Item, Selected, GetTickCount()});
        };
        List->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) { KeysSeen.push_back(Key); };
        List->OnChange = [this](TObject*, TListItem*, TItemChange) { ++OwnChanges; };
        Form->Show();
        PumpApplication();
    }
    void TearDown() override
    {
        // The extension goes while the list it is attached to still exists, then the form with its
        // list. The display stops last, after the remaining messages are handled.
        Extension.reset();
        Form.reset();
        PumpApplication();
        display::Stop();
    }

    TListItem* Item(int Index) const { return List->Items()->Item(Index); }
    // Tests set additional list handlers before calling this, because the extension passes events
    // on to the handlers it finds on the list.
    void Attach()
    {
        Extension = std::make_unique<CListViewExtension>();
        Extension->Attach(List);
    }
    static void Key(UINT Vk, UINT Modifier = 0) { control_tests::FormFixture::Key(Vk, Modifier); }

    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TForm> Form;
    // Owned by the form; a test that deletes it must also clear this pointer.
    TListView* List = nullptr;
    std::unique_ptr<CListViewExtension> Extension;
    std::vector<TSelectCall> Selects;
    std::vector<WORD> KeysSeen;
    int OwnChanges = 0;
};

TEST_F(ListViewExtensionTest, RapidSelectionChangesGiveOneNoticeWithTheLastEvent)
{
    // Needed before any selection change, so that both the delay and the recorded ticks run on
    // this clock.
    WinKernel::FakeClock Clock;
    Attach();
    Item(0)->SetSelected(true);
    Clock.Advance(100);
    PumpApplication();
    Item(2)->SetSelected(true); // deselects the first, then selects the third
    const DWORD Last = GetTickCount();
    // The first selection, made at 0, would have been due at 1000. The later one at 100 restarts
    // the wait, so at 1099 there is still nothing and at 1100 exactly one call. The delay is the
    // default of 1000, as the test sets none.
    Clock.Advance(999);
    PumpApplication();
    EXPECT_TRUE(Selects.empty());
    Clock.Advance(1);
    PumpApplication();
    ASSERT_EQ(Selects.size(), 1u);
    EXPECT_EQ(Selects[0].Item, Item(2));
    EXPECT_TRUE(Selects[0].Selected);
    EXPECT_EQ(Selects[0].Tick, Last + 1000);
    // Five more delays pass without a second call: the notice is given once, not repeated.
    Clock.Advance(5000);
    PumpApplication();
    EXPECT_EQ(Selects.size(), 1u);

    // Without the delay every event goes through at once.
    Selects.clear();
    Extension->DelayedSelect = false;
    Item(1)->SetSelected(true);
    // No clock step or pump lies between, so both calls must come from within SetSelected: the
    // deselection of the third item first, then the selection of the second.
    ASSERT_EQ(Selects.size(), 2u);
    EXPECT_EQ(Selects[0].Item, Item(2));
    EXPECT_FALSE(Selects[0].Selected);
    EXPECT_EQ(Selects[1].Item, Item(1));
    EXPECT_TRUE(Selects[1].Selected);
}

TEST_F(ListViewExtensionTest, APendingNoticeDiesWithItsItemOrItsExtension)
{
    WinKernel::FakeClock Clock;
    Attach();
    Extension->SelectDelay = 200;
    Item(1)->SetSelected(true);
    List->Items()->Clear(); // the window refills its list before the notice is due
    // Well past the delay of 200. A notice still alive here would hand the handler an item that
    // has been deleted.
    Clock.Advance(1000);
    PumpApplication();
    EXPECT_TRUE(Selects.empty());

    List->Items()->Add()->SetCaption("Again");
    Item(0)->SetSelected(true);
    // This time the item stays and the extension goes, again with a notice waiting.
    Extension.reset();
    Clock.Advance(1000);
    PumpApplication();
    EXPECT_TRUE(Selects.empty());
    // The list has its own handlers back.
    Item(0)->SetSelected(false);
    // Counted without advancing the clock, so the call came straight from the list and not through
    // a delay.
    EXPECT_EQ(Selects.size(), 1u);
}

TEST_F(ListViewExtensionTest, UpAndDownWrapAroundTheEnds)
{
    struct Case
    {
        int From;
        UINT Vk;
        UINT Modifier;
        int WantSelected;
        // A wrapped key is consumed by setting it to 0, and the list's handler is still called
        // with that 0. A key that does not wrap arrives unchanged.
        WORD WantKeySeen; // what reaches the list's own key handler
    };
    // Down on the last item goes to 0 and Up on the first goes to 2. In the middle the list moves
    // by itself, and with Shift or Ctrl held there is no wrapping, so the selection stays at the
    // end.
    const Case Cases[] = {
        {2, VK_DOWN, 0, 0, 0},
        {0, VK_UP, 0, 2, 0},
        {1, VK_DOWN, 0, 2, VK_DOWN},
        {2, VK_DOWN, VK_SHIFT, 2, VK_DOWN},
        {0, VK_UP, VK_CONTROL, 0, VK_UP},
    };
    Attach();
    Extension->DelayedSelect = false;
    Extension->SetWrapKeys(true);
    // Injected keys go to the focused window.
    List->SetFocus();
    for (const Case& C : Cases)
    {
        Item(C.From)->SetSelected(true);
        // Selection and focus are set together, because the extension's count also includes an
        // item that is only focused; a stray focus would make it 2.
        Item(C.From)->SetFocused(true);
        KeysSeen.clear();
        Key(C.Vk, C.Modifier);
        EXPECT_TRUE(Item(C.WantSelected)->Selected()) << C.From << " " << C.Vk;
        EXPECT_TRUE(Item(C.WantSelected)->Focused()) << C.From << " " << C.Vk;
        EXPECT_EQ(Extension->GetSelectedCount(), 1) << C.From << " " << C.Vk;
        ASSERT_FALSE(KeysSeen.empty());
        // Only the last key counts, so an earlier press of the modifier itself does not matter.
        EXPECT_EQ(KeysSeen.back(), C.WantKeySeen) << C.From << " " << C.Vk;
    }
    // Switched off, the list's own handler is back and Down stops at the end.
    Extension->SetWrapKeys(false);
    Item(2)->SetSelected(true);
    Item(2)->SetFocused(true);
    Key(VK_DOWN);
    EXPECT_TRUE(Item(2)->Selected());
}

TEST_F(ListViewExtensionTest, EmptyTextShowsWhileTheListIsEmpty)
{
    std::vector<std::string> Order;
    List->OnDeletion = [&](TObject*, TListItem*) {
        // Notes the panel's state at the moment of the call, which reveals who runs first. At the
        // third deletion the panel is still hidden, so this handler ran before the extension
        // showed it.
        Order.push_back(Extension->Panel() && Extension->Panel()->Visible() ? "deleted, shown" : "deleted, hidden");
    };
    List->OnInsert = [&](TObject*, TListItem*) {
        Order.push_back(Extension->Panel()->Visible() ? "inserted, shown" : "inserted, hidden");
    };
    Attach();
    Extension->SetShowEmptyText(true);
    Extension->SetEmptyText("No channels");
    CListViewExtension::TTextPanel* Panel = Extension->Panel();
    ASSERT_NE(Panel, nullptr);
    EXPECT_FALSE(Panel->Visible());
    List->Items()->Clear();
    // Checked without pumping: the panel appears during the deletion of the last item.
    EXPECT_TRUE(Panel->Visible());
    List->Items()->Add()->SetCaption("New");
    EXPECT_FALSE(Panel->Visible());
    // The list's own handlers still run: first on deletion, last on insertion.
    EXPECT_EQ(Order,
              (std::vector<std::string>{"deleted, hidden", "deleted, hidden", "deleted, hidden", "inserted, hidden"}));

    // Centred in the list, in grey, two points larger than the list's font.
    EXPECT_EQ(Panel->Parent(), List);
    EXPECT_EQ(Panel->Font()->Color(), CListViewExtension::TTextPanel::TextColor);
    EXPECT_EQ(Panel->Font()->Size(), List->Font()->Size() + 2);
    // One pixel of tolerance, since halving odd sizes rounds down.
    EXPECT_NEAR(Panel->Left() + Panel->Width() / 2, List->Width() / 2, 1);
    EXPECT_NEAR(Panel->Top() + Panel->Height() / 2, List->Height() / 2, 1);

    Extension->SetEmptyText("No channels");
    EXPECT_EQ(Extension->Panel(), Panel); // same text: not rebuilt
    Extension->SetEmptyTextTitled(true);
    Extension->SetEmptyText("A\nB");
    ASSERT_NE(Extension->Panel(), nullptr);
    EXPECT_EQ(Extension->Panel()->Title(), "A");
    // The body keeps one line break for each title line, which puts it below the title.
    EXPECT_EQ(Extension->Panel()->Body(), "\nB");
    Extension->SetShowEmptyText(false);
    EXPECT_EQ(Extension->Panel(), nullptr);
}

TEST_F(ListViewExtensionTest, EmptyTextPicture)
{
    Attach();
    List->Items()->Clear();
    Extension->SetEmptyTextTitled(true);
    Extension->SetShowEmptyText(true);
    Extension->SetEmptyText("No favourite channels\nAdd channels in the settings");
    PumpApplication();
    const std::string Path = ::testing::TempDir() + "/list_empty_text.png";
    ASSERT_TRUE(display::SaveWindowImage(Form->Handle(), Path));
    // Grey text in the panel's rows, none above it.
    auto GreyPixels = [&](int Top, int Bottom) {
        // Counts pixels whose red and blue bytes are equal, below 0xE0 and not wholly black.
        // 0x808080 counts, while white (0xFFFFFF) and 0x000000 do not. Rows run from Top up to but
        // not including Bottom.
        int Count = 0;
        for (int y = Top; y < Bottom; ++y)
            for (int x = 0; x < Form->Width(); ++x)
            {
                std::uint32_t Rgb = 0;
                if (display::WindowPixel(Form->Handle(), x, y, Rgb) && (Rgb & 0xFF) < 0xE0 && Rgb != 0 &&
                    ((Rgb >> 16) & 0xFF) == (Rgb & 0xFF))
                    ++Count;
            }
        return Count;
    };
    const TRect P = Extension->Panel()->BoundsRect();
    // The list sits 10 pixels down in a borderless form, so adding 10 turns the panel's rows into
    // window rows.
    EXPECT_GT(GreyPixels(10 + P.top, 10 + P.bottom), 50);
}

// A text with lines wider than the list (the German favourites text) is broken at its blanks to
// the list's width, at the start and after every resize of the list, and loses no word.
TEST_F(ListViewExtensionTest, EmptyTextWiderThanTheListIsBrokenToItsWidth)
{
    const String Text = "Keine Sender.\nWählen Sie 'Sender hinzufügen' oder\n'Einstellungen' im Menü, \num Sender "
                        "einzustellen oder hinzuzufügen.";
    // Splits at blanks and line breaks alike, so moved breaks make no difference but a lost, added
    // or reordered word does.
    auto Words = [](const String& Lines) {
        std::vector<String> Result;
        std::istringstream In(Lines);
        for (String Word; In >> Word;)
            Result.push_back(Word);
        return Result;
    };
    int OwnResizes = 0;
    List->OnResize = [&OwnResizes](TObject*) { ++OwnResizes; };
    List->Items()->Clear();
    Attach();
    Extension->SetEmptyTextTitled(true);
    Extension->SetShowEmptyText(true);
    Extension->SetEmptyText(Text);
    CListViewExtension::TTextPanel* Panel = Extension->Panel();
    ASSERT_NE(Panel, nullptr);
    // The title is drawn bold, the rest not.
    TBitmap Normal, Bold;
    Normal.Canvas()->Font()->Assign(Panel->Font());
    Bold.Canvas()->Font()->Assign(Panel->Font());
    Bold.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
    // Measures each line in the font it is drawn with. The empty lines that start the body have no
    // width and pass.
    auto Fits = [&](TBitmap& In, const String& Lines) {
        std::istringstream Text(Lines);
        for (String Line; std::getline(Text, Line);)
            EXPECT_LE(In.Canvas()->TextWidth(Line), Panel->Width()) << Line;
    };
    // The untouched list first, then narrower, then wide again.
    for (const int Width : {280, 200, 140, 280})
    {
        SCOPED_TRACE(Width);
        const int Before = OwnResizes;
        // False only in the first pass, where the list already has its width of 280 and no resize
        // event is due.
        const bool Resized = List->Width() != Width;
        List->SetWidth(Width);
        PumpApplication();
        if (Resized)
        {
            EXPECT_GT(OwnResizes, Before); // the list's own handler still runs
        }
        // A resize breaks the text of the existing panel anew instead of building another.
        ASSERT_EQ(Extension->Panel(), Panel);
        EXPECT_GE(Panel->Left(), 0);
        EXPECT_LE(Panel->Left() + Panel->Width(), Width);
        EXPECT_NEAR(Panel->Left() + Panel->Width() / 2, Width / 2, 1);
        Fits(Bold, Panel->Title());
        Fits(Normal, Panel->Body());
        EXPECT_EQ(Words(Panel->Lines()), Words(Text));
        EXPECT_EQ(Words(Panel->Title()), Words("Keine Sender."));
        EXPECT_EQ(Words(Panel->Body()), Words(Text.substr(Text.find('\n'))));
    }
    // At full width the first line of the body is whole; narrower it was broken.
    EXPECT_NE(Panel->Lines().find("Wählen Sie 'Sender hinzufügen' oder\n"), String::npos);

    // A title that takes two lines: the body starts two lines down.
    List->SetWidth(140);
    Extension->SetEmptyText("Keine Sender in dieser Liste\nB");
    Panel = Extension->Panel();
    ASSERT_NE(Panel, nullptr);
    ASSERT_NE(Panel->Title().find('\n'), String::npos);
    // One break inside the title makes two title lines, so the count of 1 plus 1 gives a body of
    // "\n\nB".
    EXPECT_EQ(Panel->Body(), String(std::count(Panel->Title().begin(), Panel->Title().end(), '\n') + 1, '\n') + "B");
}

TEST_F(ListViewExtensionTest, CheckBoxTogglesAreReportedOnce)
{
    List->SetCheckboxes(true);
    Attach();
    std::vector<TListItem*> Toggled;
    Extension->SetOnCheckChanged([&](TObject* Sender, TListItem* Item) {
        EXPECT_EQ(Sender, List);
        Toggled.push_back(Item);
    });
    Item(1)->SetChecked(true);
    EXPECT_EQ(Toggled, (std::vector<TListItem*>{Item(1)}));
    Item(0)->SetSelected(true); // a state change that is not a check
    EXPECT_EQ(Toggled.size(), 1u);
    Extension->Lock();
    // A toggle made while locked is not reported, not even after Unlock, yet the item is checked
    // and is included in the count of 2 below.
    Item(2)->SetChecked(true);
    Extension->Unlock();
    EXPECT_EQ(Toggled.size(), 1u);
    EXPECT_GT(OwnChanges, 0); // the list's own change handler still runs
    EXPECT_EQ(Extension->GetCheckedCount(), 2);

    // Switched off, the list's own handler is back.
    Extension->SetOnCheckChanged(nullptr);
    const int Before = OwnChanges;
    Item(1)->SetChecked(false);
    EXPECT_EQ(Toggled.size(), 1u);
    // Exactly one more change, so the list's handler is neither skipped nor called twice.
    EXPECT_EQ(OwnChanges, Before + 1);
}

TEST_F(ListViewExtensionTest, QueriesAndAListThatGoesFirst)
{
    // Never attached to a list: the queries answer with null, 0 or false.
    CListViewExtension Unbound;
    EXPECT_EQ(Unbound.GetSelectedItem(), nullptr);
    EXPECT_EQ(Unbound.GetSelectedCount(), 0);
    EXPECT_FALSE(Unbound.IsItemSelected(0));

    Attach();
    EXPECT_EQ(Extension->GetSelectedItem(), nullptr);
    Item(1)->SetFocused(true);
    EXPECT_EQ(Extension->GetSelectedItem(), Item(1)); // focused when none is selected
    Item(2)->SetSelected(true);
    EXPECT_EQ(Extension->GetSelectedItem(), Item(2));
    // Two, because the focused second item counts as well as the selected third one.
    EXPECT_EQ(Extension->GetSelectedCount(), 2);
    EXPECT_TRUE(Extension->IsItemSelected(1));
    EXPECT_FALSE(Extension->IsItemSelected(0));
    // Indexes on either side of the valid range 0..2 give false.
    EXPECT_FALSE(Extension->IsItemSelected(-1));
    EXPECT_FALSE(Extension->IsItemSelected(3));

    // The list (and the panel it holds) is freed before the extension, with a notice pending.
    WinKernel::FakeClock Clock;
    Extension->SetShowEmptyText(true);
    Extension->SetEmptyText("Empty");
    Item(0)->SetSelected(true);
    delete List;
    List = nullptr;
    EXPECT_EQ(Extension->List(), nullptr);
    EXPECT_EQ(Extension->Panel(), nullptr);
    // Past the default delay of 1000; the waiting notice has to be gone with the list, because its
    // item no longer exists.
    Clock.Advance(2000);
    PumpApplication();
    // Freed here, while the fake clock is still in place and with no list left to give handlers
    // back to.
    Extension.reset();
}
} // namespace

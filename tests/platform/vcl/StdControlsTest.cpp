/*
 * Exercises the standard controls on a headless display, from combo boxes and edits to page
 * controls, gauges and hints. A test builds a form, places controls on it and drives them in one
 * of two ways. Perform hands a message directly to a control and its effect can be checked at
 * once; injected mouse and key input passes through the message queue, so it needs a shown form
 * and a pumped loop before the result is there. Event handlers record what was fired into local
 * variables, and the drawing tests read pixels back from the window. Application and
 * FormatSettings are global, so what a test changes in them has to be put back.
 */
#include "display/Display.h"
#include "support/WithheldDeadline.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TBitmap.h"
#include "vcl/TButton.h"
#include "vcl/TCanvas.h"
#include "vcl/TCheckBox.h"
#include "vcl/TComboBox.h"
#include "vcl/TComboBoxDropDown.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TFormatSettings.h"
#include "vcl/TGauge.h"
#include "vcl/TGroupBox.h"
#include "vcl/THintWindow.h"
#include "vcl/TImage.h"
#include "vcl/TLabel.h"
#include "vcl/TListBox.h"
#include "vcl/TMaskEdit.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TPicture.h"
#include "vcl/TProgressBar.h"
#include "vcl/TRadioButton.h"
#include "vcl/TScrollBar.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "vcl/TTimer.h"
#include "vcl/TTrackBar.h"
#include "vcl/TUpDown.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
class StdControlsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the display is in place before any form is
    // made.
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
    void SetUp() override
    {
        // The mask tests expect ':' between the parts of a time, so their texts must not depend on
        // the separator in force outside.
        FSavedTimeSeparator = FormatSettings.TimeSeparator;
        FormatSettings.TimeSeparator = ':';
    }
    void TearDown() override
    {
        FormatSettings.TimeSeparator = FSavedTimeSeparator;
        // The form of the test body is gone by now; this empties the queue so that left-over
        // messages do not run into the next test.
        Application->ProcessMessages();
    }

private:
    char FSavedTimeSeparator = ':';
};

// Pumps messages until Done holds. A round waits at most 5 ms for new input, so with an empty
// queue 2000 rounds give up after about 10 seconds. Done is called several times per round and
// once more for the result, so it must be free of side effects.
template <class F>
bool WaitUntil(F Done)
{
    for (int I = 0; I < 2000 && !Done(); ++I)
    {
        Application->ProcessMessages();
        if (!Done())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return Done();
}

// Takes client coordinates of the control and injects the move in screen coordinates. It moves the
// pointer and no more: buttons are injected separately and act where the pointer was left.
void MouseAt(TControl* Control, int X, int Y)
{
    const TPoint P = Control->ClientToScreen(TPoint(X, Y));
    WinInput::InjectMouseMove(P.x, P.y);
}

// Injects the key for whatever has the focus, so set the focus first and wait for the effect: it
// comes when the queue is pumped.
void Press(UINT Key)
{
    WinInput::InjectKey(Key, true);
    WinInput::InjectKey(Key, false);
}

// Goes past the queue and the focus, so it works on a form that was never shown and has its effect
// on return. No WM_KEYDOWN is sent; "\b" arrives as the character Backspace, while Delete, Home
// and End have to be sent as key messages.
void Type(TWinControl* Control, const std::string& Chars)
{
    for (char C : Chars)
        Control->Perform(WM_CHAR, static_cast<unsigned char>(C), 0);
}

// The form has no owner, so the returned pointer is what keeps it alive; the controls made by
// Place go with it.
std::unique_ptr<TForm> MakeForm(int W = 400, int H = 300)
{
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(50, 50, W, H);
    return Form;
}

// The parent is passed as the owner too, so the control is freed with it and a test need not
// delete it. A test that does delete one early does so to start its next case with a fresh
// control.
template <class T>
T* Place(TWinControl* Parent, int L, int Top, int W, int H)
{
    auto* Control = new T(Parent);
    Control->SetParent(Parent);
    Control->SetBounds(L, Top, W, H);
    return Control;
}
} // namespace

TEST_F(StdControlsTest, ComboItemIndexFiresClickThenChangeOnEveryAssignment)
{
    auto Form = MakeForm();
    auto* Combo = Place<TComboBox>(Form.get(), 10, 10, 150, 23);
    Combo->SetStyle(csDropDownList);
    TObject Tag;
    Combo->Items()->Add("alpha");
    Combo->Items()->AddObject("beta", &Tag);
    std::vector<std::string> Events;
    Combo->OnClick = [&](TObject*) { Events.push_back("click:" + std::to_string(Combo->ItemIndex())); };
    Combo->OnChange = [&](TObject*) { Events.push_back("change:" + Combo->Text()); };
    // Assigning the same index twice must report twice: the events are not filtered by whether the
    // index changed. OnClick comes first, and with -1 the text is empty, hence the bare "change:"
    // at the end.
    Combo->SetItemIndex(1);
    Combo->SetItemIndex(1);
    Combo->SetItemIndex(-1);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"click:1", "change:beta", "click:1", "change:beta", "click:-1", "change:"}));
    // Compares the address, so the list has to hand back the very pointer it was given.
    EXPECT_EQ(Combo->Items()->Objects(1), &Tag);
}

TEST_F(StdControlsTest, ComboDropsDownARealListAndTakesTheClickedItem)
{
    auto Form = MakeForm();
    auto* Combo = Place<TComboBox>(Form.get(), 10, 10, 150, 23);
    Combo->SetStyle(csDropDownList);
    for (const char* S : {"one", "two", "three"})
        Combo->Items()->Add(S);
    std::vector<std::string> Events;
    Combo->OnDropDown = [&](TObject*) { Events.push_back("drop"); };
    Combo->OnCloseUp = [&](TObject*) { Events.push_back("close"); };
    Combo->OnChange = [&](TObject*) { Events.push_back("change:" + Combo->Text()); };
    Form->Show();
    Application->ProcessMessages();
    // x = 140 of 150 lies at the right end of the combo, where its drop-down button is.
    MouseAt(Combo, 140, 10);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    ASSERT_TRUE(WaitUntil([&] { return Combo->DroppedDown(); }));
    TComboBoxDropDown* List = Combo->DropDownList();
    // ASSERT rather than EXPECT, since the list is dereferenced from here on.
    ASSERT_NE(List, nullptr);
    ASSERT_TRUE(List->Showing() || List->Visible());
    // ItemRect is in the list's own client coordinates, and the list is a window apart from the
    // form, so the point is converted through List. Index 2 is "three".
    const TRect Row = List->ItemRect(2);
    const TPoint P = List->ClientToScreen(TPoint(Row.left + 5, (Row.top + Row.bottom) / 2));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    ASSERT_TRUE(WaitUntil([&] { return !Combo->DroppedDown(); }));
    EXPECT_EQ(Combo->ItemIndex(), 2);
    // The pick is reported before the close-up.
    EXPECT_EQ(Events, (std::vector<std::string>{"drop", "change:three", "close"}));
    // Keys move the choice while closed.
    Combo->SetFocus();
    // Starts from the picked index 2, so one step up must give 1. The recorded events were
    // compared before this, so the change it may report does not matter.
    Press(VK_UP);
    ASSERT_TRUE(WaitUntil([&] { return Combo->ItemIndex() == 1; }));
}

TEST_F(StdControlsTest, EditableComboTypingReplacesTheSelection)
{
    // SelStart and SelLength count characters of "Spree TV", which has 8. In the case 5 and 99 the
    // selection is cut to the 3 characters " TV", so "!" gives "Spree!" with the caret at 6.
    // Backspace at 3 without a selection takes the character before the caret, the "r", and leaves
    // the caret at 2.
    struct Case
    {
        const char* What;
        int SelStart; // -1: the selection the text left (caret at the end); -2: SelectAll
        int SelLength;
        const char* Typed;
        const char* Text;
        int CaretAfter;
    };
    const Case Cases[] = {
        {"text set by code: caret at its end", -1, 0, "x", "Spree TVx", 9},
        {"select all, then type", -2, 0, "Kino", "Kino", 4},
        {"a middle part replaced", 6, 2, "K", "Spree K", 7},
        {"Backspace takes the selection", -2, 0, "\b", "", 0},
        {"Backspace without one takes a character", 3, 0, "\b", "Spee TV", 2},
        {"Backspace at the start does nothing", 0, 0, "\b", "Spree TV", 0},
        {"a selection past the end is cut to the text", 5, 99, "!", "Spree!", 6},
    };
    auto Form = MakeForm();
    for (const Case& C : Cases)
    {
        auto* Combo = Place<TComboBox>(Form.get(), 10, 10, 150, 23);
        Combo->Items()->Add("Spree TV");
        Combo->SetItemIndex(0);
        int Changes = 0;
        // Set after SetItemIndex, which fires OnChange itself and would spoil the count.
        Combo->OnChange = [&](TObject*) { ++Changes; };
        // With -1 neither branch runs, so the caret stays where setting the text left it.
        if (C.SelStart == -2)
            Combo->SelectAll();
        else if (C.SelStart >= 0)
        {
            Combo->SetSelStart(C.SelStart);
            Combo->SetSelLength(C.SelLength);
        }
        Type(Combo, C.Typed);
        EXPECT_EQ(Combo->Text(), C.Text) << C.What;
        EXPECT_EQ(Combo->SelStart(), C.CaretAfter) << C.What;
        EXPECT_EQ(Combo->SelLength(), 0) << C.What;
        // One change is due per typed character, so "Kino" gives 4 and a Backspace 1. If the text
        // is still "Spree TV", the key did nothing and no change may be reported.
        EXPECT_EQ(Changes, Combo->Text() == "Spree TV" ? 0 : static_cast<int>(std::string(C.Typed).size())) << C.What;
        delete Combo;
    }

    // Characters, not bytes: the selection of a UTF-8 text.
    auto* Combo = Place<TComboBox>(Form.get(), 10, 10, 150, 23);
    // The literal is split because a hex escape takes in as many hex digits as follow: the "c" of
    // "che" would otherwise become part of \xBC. The two bytes C3 BC are one character, so
    // position 1 with length 1 has to cover both.
    Combo->SetText("K\xC3\xBC"
                   "che");
    Combo->SetSelStart(1);
    Combo->SetSelLength(1);
    EXPECT_EQ(Combo->SelText(), "\xC3\xBC");
    Type(Combo, "u");
    EXPECT_EQ(Combo->Text(), "Kuche");
    // A fixed list has no text to select into: typing still picks items.
    Combo->SetStyle(csDropDownList);
    Combo->Items()->Add("alpha");
    Combo->Items()->Add("beta");
    Type(Combo, "b");
    EXPECT_EQ(Combo->ItemIndex(), 1);
}

TEST_F(StdControlsTest, EditableComboDrawsItsSelectionWhileFocused)
{
    auto Form = MakeForm();
    auto* Combo = Place<TComboBox>(Form.get(), 10, 10, 150, 23);
    Combo->SetText("MMMMMMMM");
    Form->Show();
    Combo->SetFocus();
    // Selection-coloured pixels along the text's middle row.
    auto Highlighted = [&] {
        Combo->Invalidate();
        Application->ProcessMessages();
        const auto V = static_cast<std::uint32_t>(ColorToRGB(clHighlight));
        // Swaps the red and blue bytes: a colour is 0x00BBGGRR, a window pixel 0x00RRGGBB, so red
        // 0x0000FF becomes 0xFF0000.
        const std::uint32_t Highlight = ((V & 0xFF) << 16) | (V & 0xFF00) | ((V >> 16) & 0xFF);
        int Count = 0;
        for (int X = 2; X < 120; ++X)
        {
            std::uint32_t Rgb = 0;
            for (int Y = 5; Y < 18; ++Y)
                if (display::WindowPixel(Combo->Handle(), X, Y, Rgb) && Rgb == Highlight)
                {
                    // Counts the column once and goes on to the next, so the result is a width,
                    // not an area. Several rows are tried because a letter's stroke may cover the
                    // highlight in some of them.
                    ++Count;
                    break;
                }
        }
        return Count;
    };
    EXPECT_EQ(Highlighted(), 0);
    Combo->SelectAll();
    const int All = Highlighted();
    EXPECT_GT(All, 30);
    // Two of eight equally wide letters are about a quarter of the full width, so the count must
    // be above 0 and below half of All.
    Combo->SetSelStart(0);
    Combo->SetSelLength(2);
    const int Two = Highlighted();
    EXPECT_GT(Two, 0);
    EXPECT_LT(Two, All / 2);
    // Another control focused: no selection shown.
    Combo->SelectAll();
    // The combo keeps its selection here; what must vanish is the drawing of it, because the focus
    // has moved to the edit.
    Place<TEdit>(Form.get(), 10, 50, 100, 23)->SetFocus();
    EXPECT_EQ(Highlighted(), 0);
}

TEST_F(StdControlsTest, MaskEditTypingLandsAroundTheLiterals)
{
    // A mask has three parts split by semicolons: the places, then 1 or 0 for whether Text keeps
    // the literals, then the character shown for an empty place. EditText shows that character
    // where Text has a space. So "1234" gives "12:34:__" and "12:34:  ", and with 0 in the second
    // part "0130" gives the Text "0130  " without colons. In "1234\b\b9" the two Backspaces clear
    // the 4 and the 3, and the 9 lands in the first place of the minutes.
    struct Case
    {
        const char* Mask;
        const char* Typed;
        const char* EditText;
        const char* Text;
    };
    const Case Cases[] = {
        {"!90:00:00;1;_", "1234", "12:34:__", "12:34:  "},      {"!90:00:00;1;_", "123456", "12:34:56", "12:34:56"},
        {"!90:00:00;1;_", "12a3", "12:3_:__", "12:3 :  "}, // a letter is refused
        {"!90:00:00;1;_", "1234\b\b9", "12:9_:__", "12:9 :  "}, {"!90:00:00;1; ", "0130", "01:30:  ", "01:30:  "},
        {"!90:00:00;0;_", "0130", "01:30:__", "0130  "},
    };
    auto Form = MakeForm();
    for (const Case& C : Cases)
    {
        auto* Edit = Place<TMaskEdit>(Form.get(), 10, 10, 100, 23);
        Edit->SetEditMask(C.Mask);
        // Puts the caret on the first place, since the expected texts are filled from the left.
        Edit->SetSelStart(0);
        Type(Edit, C.Typed);
        EXPECT_EQ(Edit->EditText(), C.EditText) << C.Mask << " " << C.Typed;
        EXPECT_EQ(Edit->Text(), C.Text) << C.Mask << " " << C.Typed;
        delete Edit;
    }
}

TEST_F(StdControlsTest, MaskEditCaretSelectsTheNextCharacterAndTextFitsTheMask)
{
    auto Form = MakeForm();
    auto* Edit = Place<TMaskEdit>(Form.get(), 10, 10, 100, 23);
    Edit->SetEditMask("!90:00:00;1;_");
    EXPECT_EQ(Edit->EditText(), "__:__:__");
    // Six places and two colons: the literals count towards the length.
    EXPECT_EQ(Edit->MaxLength(), 8);
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    Edit->SetSelStart(0);
    Type(Edit, "12");
    // The caret skipped the colon and selects the one character the next key replaces.
    EXPECT_EQ(Edit->SelStart(), 3);
    EXPECT_EQ(Edit->SelLength(), 1);
    EXPECT_EQ(Changes, 2);
    // A short hour is kept at the right of its places.
    Edit->SetText("1:30:00");
    EXPECT_EQ(Edit->EditText(), "_1:30:00");
    Edit->SetText("01:02:03");
    EXPECT_EQ(Edit->EditText(), "01:02:03");
    EXPECT_EQ(Edit->Text(), "01:02:03");
    // Delete blanks the selected characters and keeps the selection.
    Edit->SetSelStart(3);
    Edit->SetSelLength(2);
    // Positions 3 and 4 are the minutes; they turn into blanks instead of closing up, so the
    // seconds stay where they are.
    Edit->Perform(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Edit->EditText(), "01:__:03");
    EXPECT_EQ(Edit->SelStart(), 3);
    EXPECT_EQ(Edit->SelLength(), 2);
}

TEST_F(StdControlsTest, EditTypingSelectionAndDeletion)
{
    auto Form = MakeForm();
    auto* Edit = Place<TEdit>(Form.get(), 10, 10, 150, 23);
    std::vector<std::string> Seen;
    Edit->OnChange = [&](TObject*) { Seen.push_back(Edit->Text()); };
    Type(Edit, "hello");
    EXPECT_EQ(Edit->Text(), "hello");
    EXPECT_EQ(Edit->SelStart(), 5);
    Edit->SetSelStart(1);
    Edit->SetSelLength(3);
    EXPECT_EQ(Edit->SelText(), "ell");
    // The E replaces the three selected letters and the Y is inserted after it, so this makes two
    // changes.
    Type(Edit, "EY"); // replaces the selection
    EXPECT_EQ(Edit->Text(), "hEYo");
    Type(Edit, "\b");
    EXPECT_EQ(Edit->Text(), "hEo");
    Edit->Perform(WM_KEYDOWN, VK_HOME, 0);
    Edit->Perform(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Edit->Text(), "Eo");
    Edit->Perform(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Edit->SelStart(), 2);
    Edit->SelectAll();
    EXPECT_EQ(Edit->SelLength(), 2);
    // OnKeyPress may swallow or change a key before it is typed.
    Edit->OnKeyPress = [](TObject*, char& Key) { Key = Key == 'x' ? 0 : static_cast<char>(Key - 32); };
    Type(Edit, "axb");
    EXPECT_EQ(Edit->Text(), "AB");
    Edit->OnKeyPress = nullptr;
    Edit->SetMaxLength(3);
    // The text already has 2 of 3 characters, so "c" fits and "d" and "e" are refused.
    Type(Edit, "cde");
    EXPECT_EQ(Edit->Text(), "ABc");
    Edit->SetReadOnly(true);
    Type(Edit, "z\b");
    EXPECT_EQ(Edit->Text(), "ABc");
    EXPECT_EQ(Seen.back(), "ABc");
    // The sum is 5 for "hello", 2 for "EY", 1 for Backspace, 1 for Delete, 2 for "A" and "B" and 1
    // for "c". Swallowed or refused keys, and those sent while the edit is read-only, must not
    // report a change.
    EXPECT_EQ(Seen.size(), 12u);
}

TEST_F(StdControlsTest, PageControlChangingRefusalKeepsThePage)
{
    auto Form = MakeForm();
    auto* Pages = Place<TPageControl>(Form.get(), 10, 10, 300, 200);
    std::vector<TTabSheet*> Sheets;
    for (const char* Caption : {"First", "Second", "Third"})
    {
        auto* Sheet = new TTabSheet(Form.get());
        Sheet->SetCaption(Caption);
        // Attaching the sheet adds it as the next page, so the index in Sheets is also the page
        // index; the first one becomes the active page.
        Sheet->SetPageControl(Pages);
        Sheets.push_back(Sheet);
    }
    EXPECT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Pages->ActivePageIndex(), 0);
    bool Allow = false;
    int Changes = 0;
    // Reads Allow at the time of the call, so the same handler refuses the first click and permits
    // the second.
    Pages->OnChanging = [&](TObject*, bool& AllowChange) { AllowChange = Allow; };
    Pages->OnChange = [&](TObject*) { ++Changes; };
    // Presses and releases in the middle of the tab. TabRect is in the page control's client
    // coordinates, as the mouse messages need it, so no conversion is made.
    auto ClickTab = [&](int Index) {
        const TRect R = Pages->TabRect(Index);
        Pages->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2));
        Pages->Perform(WM_LBUTTONUP, 0, MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2));
    };
    ClickTab(1);
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_TRUE(Sheets[0]->Visible());
    EXPECT_FALSE(Sheets[1]->Visible());
    EXPECT_EQ(Changes, 0);
    Allow = true;
    ClickTab(1);
    EXPECT_EQ(Pages->ActivePageIndex(), 1);
    EXPECT_EQ(Changes, 1);
    // A hidden tab gives way to the next page and cannot be chosen.
    Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(Pages->ActivePageIndex(), 0);
    EXPECT_TRUE(Pages->TabRect(1).IsEmpty());
    Pages->SetActivePageIndex(2);
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    // Still 1 from the tab click: neither hiding the active tab nor choosing a page by code
    // reports a change.
    EXPECT_EQ(Changes, 1);
}

// ShowModal does not return until the dialog closes, so two timers do the work. Opener calls it
// from within the message loop, and the dialog's own modal loop then goes on dispatching messages,
// which lets Actor fire and click or press a key. The dialog closes with the modal result of the
// button concerned, ShowModal returns in Opener's handler, and Done ends the wait.
TEST_F(StdControlsTest, ButtonModalResultAndDefaultCancelKeysCloseAModalForm)
{
    enum class How
    {
        Click,
        Enter,
        Escape
    };
    struct Case
    {
        How Action;
        TModalResult Expected;
    };
    for (const Case& C : {Case{How::Click, mrYes}, Case{How::Enter, mrOk}, Case{How::Escape, mrCancel}})
    {
        auto Dialog = MakeForm(300, 200);
        auto* Edit = Place<TEdit>(Dialog.get(), 10, 10, 120, 23);
        auto* Ok = Place<TButton>(Dialog.get(), 10, 120, 75, 25);
        Ok->SetCaption("OK");
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        auto* Cancel = Place<TButton>(Dialog.get(), 100, 120, 75, 25);
        Cancel->SetCaption("Cancel");
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
        auto* Yes = Place<TButton>(Dialog.get(), 190, 120, 75, 25);
        Yes->SetModalResult(mrYes);
        int Result = -1;
        bool Done = false;
        TTimer Opener(nullptr), Actor(nullptr);
        Opener.SetInterval(10);
        Opener.SetOnTimer([&](TObject*) {
            // Has to come before ShowModal: the modal loop keeps timers running, so Opener would
            // fire again and try to show the dialog a second time.
            Opener.SetEnabled(false);
            Result = Dialog->ShowModal();
            Done = true;
        });
        Actor.SetInterval(40);
        Actor.SetOnTimer([&](TObject*) {
            // If the dialog is not up yet, the timer stays enabled and tries again 40 ms later.
            if (!Dialog->Visible())
                return;
            Actor.SetEnabled(false);
            // With the focus in the edit and not on a button, Enter and Escape have to find their
            // way to the default and the cancel button.
            Edit->SetFocus();
            switch (C.Action)
            {
            case How::Click:
                MouseAt(Yes, 20, 10);
                WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
                WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
                break;
            case How::Enter:
                Press(VK_RETURN);
                break;
            case How::Escape:
                Press(VK_ESCAPE);
                break;
            }
        });
        ASSERT_TRUE(WaitUntil([&] { return Done; }));
        EXPECT_EQ(Result, C.Expected);
        EXPECT_FALSE(Dialog->Visible());
    }
}

TEST_F(StdControlsTest, RadioButtonsAreExclusiveWithinTheirParent)
{
    auto Form = MakeForm();
    // The group box is a parent of its own, so its two buttons form one set and A and B on the
    // form another.
    auto* Group = Place<TGroupBox>(Form.get(), 10, 10, 200, 100);
    auto* A = Place<TRadioButton>(Form.get(), 220, 10, 100, 17);
    auto* B = Place<TRadioButton>(Form.get(), 220, 30, 100, 17);
    auto* InGroup1 = Place<TRadioButton>(Group, 10, 20, 100, 17);
    auto* InGroup2 = Place<TRadioButton>(Group, 10, 40, 100, 17);
    A->Tag = 1;
    B->Tag = 2;
    std::vector<int> Clicks;
    A->OnClick = B->OnClick = [&](TObject* Sender) {
        Clicks.push_back(static_cast<int>(static_cast<TComponent*>(Sender)->Tag));
    };
    InGroup1->SetChecked(true);
    // Checking by code fires OnClick too, which is where the 1 in Clicks comes from. A is not
    // clicked again when B later takes the check from it.
    A->SetChecked(true);
    EXPECT_TRUE(A->Checked());
    EXPECT_TRUE(InGroup1->Checked());
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    B->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(B->Checked());
    EXPECT_FALSE(A->Checked());
    EXPECT_TRUE(InGroup1->Checked());
    InGroup2->SetChecked(true);
    EXPECT_FALSE(InGroup1->Checked());
    EXPECT_TRUE(B->Checked());
    // Clicking the checked one again changes nothing and does not click.
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    B->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // 1 is the assignment to A and 2 the first mouse click on B. The buttons in the group have no
    // handler and so leave no trace here.
    EXPECT_EQ(Clicks, (std::vector<int>{1, 2}));
}

TEST_F(StdControlsTest, CheckBoxStepsThroughItsStates)
{
    auto Form = MakeForm();
    auto* Box = Place<TCheckBox>(Form.get(), 10, 10, 100, 17);
    int Clicks = 0;
    Box->OnClick = [&](TObject*) { ++Clicks; };
    auto Click = [&] {
        Box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        Box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    Click();
    EXPECT_EQ(Box->State(), cbChecked);
    Click();
    EXPECT_EQ(Box->State(), cbUnchecked);
    // With the grayed state allowed, two clicks from unchecked end at grayed.
    Box->SetAllowGrayed(true);
    Click();
    Click();
    EXPECT_EQ(Box->State(), cbGrayed);
    Box->SetChecked(true);
    EXPECT_TRUE(Box->Checked());
    // Four mouse clicks and the SetChecked above, which turned the grayed box into a checked one
    // and counts as a click.
    EXPECT_EQ(Clicks, 5);
}

TEST_F(StdControlsTest, TrackBarDragMovesPositionAndFiresChange)
{
    auto Form = MakeForm();
    auto* Track = Place<TTrackBar>(Form.get(), 10, 10, 222, 45);
    Track->SetMax(100);
    Track->SetPosition(50);
    std::vector<int> Seen;
    Track->OnChange = [&](TObject*) { Seen.push_back(Track->Position()); };
    Form->Show();
    Application->ProcessMessages();
    const TRect Thumb = Track->ThumbRect();
    const int Y = (Thumb.top + Thumb.bottom) / 2;
    // Takes the thumb at its centre, so the distance moved later is the distance the thumb
    // travels.
    MouseAt(Track, (Thumb.left + Thumb.right) / 2, Y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    // 200 track pixels for 100 units: 60 pixels right is 30 units.
    MouseAt(Track, (Thumb.left + Thumb.right) / 2 + 60, Y);
    // Waits for the first change before moving on, because successive mouse moves may be merged
    // into one message and the 80 would then be lost.
    ASSERT_TRUE(WaitUntil([&] { return Seen.size() >= 1; }));
    MouseAt(Track, 500, Y); // beyond the end: clamped to Max
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    ASSERT_TRUE(WaitUntil([&] { return Seen.size() >= 2; }));
    EXPECT_EQ(Seen, (std::vector<int>{80, 100}));
    EXPECT_EQ(Track->Position(), 100);
    // The key goes to the focused control, and the step left takes 1 off the 100 reached by the
    // drag.
    Track->SetFocus();
    Press(VK_LEFT);
    ASSERT_TRUE(WaitUntil([&] { return Track->Position() == 99; }));
}

TEST_F(StdControlsTest, SpeedButtonGroupKeepsOneDown)
{
    auto Form = MakeForm();
    auto* A = Place<TSpeedButton>(Form.get(), 10, 10, 23, 22);
    auto* B = Place<TSpeedButton>(Form.get(), 40, 10, 23, 22);
    // An equal group index other than 0 ties the two together: pressing one releases the other.
    A->SetGroupIndex(1);
    B->SetGroupIndex(1);
    auto Click = [](TControl* C) {
        C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    bool DownSeen = false;
    // Records the state from inside the handler, so the button must already be down when OnClick
    // fires.
    B->OnClick = [&](TObject*) { DownSeen = B->Down(); };
    Click(A);
    EXPECT_TRUE(A->Down());
    Click(B);
    EXPECT_TRUE(DownSeen);
    EXPECT_FALSE(A->Down());
    Click(B); // the last down one stays down
    EXPECT_TRUE(B->Down());
    // With AllowAllUp a click on the button that is down releases it, which the click before could
    // not do.
    B->SetAllowAllUp(true);
    Click(B);
    EXPECT_FALSE(B->Down());
}

TEST_F(StdControlsTest, ScrollBarUpDownAndListBoxSteps)
{
    auto Form = MakeForm();
    auto* Bar = Place<TScrollBar>(Form.get(), 10, 10, 200, 17);
    Bar->SetParams(0, 0, 100);
    Bar->SetPageSize(10);
    Bar->SetLargeChange(10);
    std::vector<int> Scrolls;
    // Pos is a reference: what the handler leaves in it becomes the target, which is then limited
    // to the range. The release of the mouse reports scEndScroll as well, so each click leaves two
    // codes.
    Bar->OnScroll = [&](TObject*, TScrollCode Code, int& Pos) {
        Scrolls.push_back(Code);
        if (Code == scPageDown)
            Pos = 95; // the handler may move the target
    };
    // x = 195 of 200 is the arrow at the right end, a step of one.
    Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(195, 5));
    Bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(195, 5));
    EXPECT_EQ(Bar->Position(), 1);
    // x = 150 lies in the trough right of the thumb, so this is a page step. The handler sets 95
    // as the target, and 100 - 10 + 1 = 91 is the furthest the bar goes.
    Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 5));
    Bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
    EXPECT_EQ(Bar->Position(), 91); // clamped to Max - PageSize + 1
    EXPECT_EQ(Scrolls, (std::vector<int>{scLineDown, scEndScroll, scPageDown, scEndScroll}));

    auto* Edit = Place<TEdit>(Form.get(), 10, 40, 60, 23);
    auto* Up = Place<TUpDown>(Form.get(), 0, 0, 17, 23);
    Up->SetMax(3);
    Up->SetAssociate(Edit);
    // The up-down was placed at 0 and moves itself to the right edge of the edit: 10 + 60 = 70.
    EXPECT_EQ(Up->Left(), 70);
    std::vector<int> Buttons;
    Up->OnClick = [&](TObject*, TUDBtnType B) { Buttons.push_back(B); };
    for (int I = 0; I < 5; ++I)
        Up->Click(btNext);
    Up->Click(btPrev);
    // Five steps up give 1, 2, 3, 3, 3 and the step down 2. The two clicks stopped by the maximum
    // still fire OnClick, which makes six in all.
    EXPECT_EQ(Up->Position(), 2);
    EXPECT_EQ(Edit->Text(), "2");
    EXPECT_EQ(Buttons.size(), 6u);

    auto* List = Place<TListBox>(Form.get(), 10, 80, 100, 60);
    for (int I = 0; I < 20; ++I)
        List->Items()->Add("item " + std::to_string(I));
    int Clicks = 0;
    List->OnClick = [&](TObject*) { ++Clicks; };
    List->Perform(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(List->ItemIndex(), 19);
    // End scrolls just far enough for the last item to stand in the bottom row.
    EXPECT_EQ(List->TopIndex(), 20 - List->VisibleRows());
    List->Perform(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(List->TopIndex(), 0);
    EXPECT_EQ(Clicks, 2);
    List->SetMultiSelect(true);
    List->SetSelected(3, true);
    List->SetSelected(5, true);
    // Item 0, chosen by Home, stays selected when multiple selection is turned on, and items 3 and
    // 5 join it.
    EXPECT_EQ(List->SelCount(), 3);
}

// Places the controls at fixed spots, paints the form once and compares single pixels with the
// colours expected there. Moving or resizing a control means adapting its probe, since the probes
// repeat the positions as numbers.
TEST_F(StdControlsTest, FormWithOneOfEachControlRendersThemWherePlaced)
{
    auto Form = MakeForm(560, 420);
    Form->SetBorderStyle(bsSingle);
    Form->SetCaption("Controls");
    Form->SetColor(clBtnFace);
    auto* Panel = Place<TPanel>(Form.get(), 10, 10, 160, 40);
    Panel->SetCaption("Panel");
    Panel->SetColor(clYellow);
    auto* Label = Place<TLabel>(Form.get(), 180, 10, 100, 17);
    Label->SetCaption("A label");
    auto* Image = Place<TImage>(Form.get(), 300, 10, 40, 40);
    // The bitmap is 20 x 20 and the image 40 x 40, so its far corner turns red only by stretching.
    TBitmap Picture(20, 20);
    Picture.Canvas()->Brush()->SetColor(clRed);
    Picture.Canvas()->FillRect(TRect(0, 0, 20, 20));
    Image->Picture()->SetGraphic(&Picture);
    Image->SetStretch(true);
    auto* Button = Place<TButton>(Form.get(), 10, 60, 75, 25);
    Button->SetCaption("Button");
    auto* Speed = Place<TSpeedButton>(Form.get(), 95, 60, 60, 25);
    Speed->SetCaption("Speed");
    auto* Check = Place<TCheckBox>(Form.get(), 170, 60, 100, 20);
    Check->SetCaption("Check");
    Check->SetChecked(true);
    auto* Radio = Place<TRadioButton>(Form.get(), 280, 60, 100, 20);
    Radio->SetCaption("Radio");
    Radio->SetChecked(true);
    auto* Group = Place<TGroupBox>(Form.get(), 10, 95, 160, 70);
    Group->SetCaption("Group");
    auto* Bevel = Place<TBevel>(Form.get(), 180, 95, 60, 40);
    auto* Edit = Place<TEdit>(Form.get(), 250, 95, 120, 23);
    Edit->SetText("Edit text");
    auto* Mask = Place<TMaskEdit>(Form.get(), 380, 95, 100, 23);
    Mask->SetEditMask("!90:00:00;1;_");
    Mask->SetText("01:30:00");
    auto* Combo = Place<TComboBox>(Form.get(), 250, 130, 150, 23);
    Combo->SetStyle(csDropDownList);
    Combo->Items()->Add("Combo item");
    Combo->SetItemIndex(0);
    auto* List = Place<TListBox>(Form.get(), 10, 175, 120, 80);
    for (const char* S : {"List one", "List two", "List three"})
        List->Items()->Add(S);
    List->SetItemIndex(1);
    auto* Pages = Place<TPageControl>(Form.get(), 140, 175, 200, 100);
    for (const char* S : {"Page 1", "Page 2"})
    {
        auto* Sheet = new TTabSheet(Form.get());
        Sheet->SetCaption(S);
        Sheet->SetPageControl(Pages);
    }
    auto* Track = Place<TTrackBar>(Form.get(), 350, 175, 150, 45);
    Track->SetPosition(5);
    auto* Progress = Place<TProgressBar>(Form.get(), 350, 230, 150, 17);
    Progress->SetPosition(50);
    auto* Gauge = Place<TGauge>(Form.get(), 350, 255, 150, 20);
    Gauge->SetForeColor(clNavy);
    Gauge->SetProgress(40);
    auto* Bar = Place<TScrollBar>(Form.get(), 10, 290, 200, 17);
    Bar->SetPosition(30);
    auto* UpDown = Place<TUpDown>(Form.get(), 220, 290, 17, 25);
    (void)Bevel;
    (void)UpDown;
    Form->Show();
    // The painting must be done before the image is saved and pixels are read, hence the repaint
    // and the emptied queue.
    Form->Repaint();
    Application->ProcessMessages();
    const String Png = ::testing::TempDir() + "/controls-a.png";
    ASSERT_TRUE(display::SaveWindowImage(Form->Handle(), Png));
    // WindowPixel counts from the corner of the window, frame included, while controls are placed
    // in the client area; Off is the distance between the two.
    const TPoint Off = Form->ClientOffset();
    struct Probe
    {
        const char* What;
        int X, Y;
        std::uint32_t Rgb;
    };
    // Colours are 0x00BBGGRR, pixels 0x00RRGGBB.
    auto Pixel = [](TColor C) {
        const auto V = static_cast<std::uint32_t>(ColorToRGB(C));
        return ((V & 0xFF) << 16) | (V & 0xFF00) | ((V >> 16) & 0xFF);
    };
    const std::uint32_t Face = Pixel(clBtnFace);
    const std::uint32_t Window = Pixel(clWindow);
    const std::uint32_t Highlight = Pixel(clHighlight);
    // The points are chosen clear of captions and borders. The image probe (335, 45) lies beyond
    // the unstretched bitmap, which would end at (320, 30). In the list, 2 is the border and 16
    // the first row, and 8 more is the middle of the selected second row. The progress bar is
    // filled for 75 of 150 pixels, so 30 is done and 130 is not; the gauge at 40 percent is filled
    // for 60, so 20 and 130 fall on either side.
    for (const Probe& P : {
             Probe{"panel inside", 20, 20, 0xFFFF00},
             Probe{"image stretched", 335, 45, 0xFF0000},
             Probe{"edit field", 360, 113, Window},
             Probe{"list selected row", 100, 175 + 2 + 16 + 8, Highlight},
             Probe{"progress half", 350 + 30, 238, Highlight},
             Probe{"progress rest", 350 + 130, 238, Face},
             Probe{"gauge done", 350 + 20, 265, 0x000080},
             Probe{"gauge rest", 350 + 130, 265, 0xFFFFFF},
             Probe{"form between", 545, 380, Face},
         })
    {
        std::uint32_t Rgb = 0;
        ASSERT_TRUE(display::WindowPixel(Form->Handle(), Off.x + P.X, Off.y + P.Y, Rgb)) << P.What;
        EXPECT_EQ(Rgb, P.Rgb) << P.What;
    }
}

// The percentage written across a bar reads wherever the bar ends: in the back colour over the
// done part, in the fore colour over the rest.
TEST_F(StdControlsTest, GaugeTextContrastsWithTheBarUnderIt)
{
    // Pixels of the text (smoothed at its edges) against the bar's colour under the centre.
    auto Light = [](std::uint32_t Rgb) {
        // The darkest channel decides, so white and the light edge pixels count, while navy
        // (0x000080) with its red of 0 does not.
        return std::min({(Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF}) >= 0xA0;
    };
    auto Navy = [](std::uint32_t Rgb) {
        // Red and green must be low and blue present: navy passes, white fails on red, and a pure
        // black fails on blue.
        return ((Rgb >> 16) & 0xFF) <= 0x60 && ((Rgb >> 8) & 0xFF) <= 0x60 && (Rgb & 0xFF) >= 0x60;
    };
    struct Case
    {
        int Progress;
        bool TextLight; // white text over the navy bar, else navy text over the white rest
    };
    for (const Case& C : {Case{75, true}, Case{25, false}})
    {
        auto Form = MakeForm();
        auto* Gauge = Place<TGauge>(Form.get(), 10, 10, 200, 24);
        Gauge->SetForeColor(clNavy);
        Gauge->SetBackColor(clWhite);
        Gauge->SetProgress(C.Progress);
        Form->Show();
        Form->Repaint();
        Application->ProcessMessages();
        const TPoint Off = Form->ClientOffset();
        int TextPixels = 0;
        // Looks at a patch of 40 x 16 pixels around the centre, where the percentage stands. The
        // gauge runs from x = 10 to 210, so the bar ends at 160 for 75 percent and at 60 for 25
        // percent. Both ends lie outside the patch of 90 to 129, so the text there has a single
        // ground colour.
        for (int Y = 10 + 4; Y < 10 + 20; ++Y)
            for (int X = 10 + 80; X < 10 + 120; ++X)
            {
                std::uint32_t Rgb = 0;
                ASSERT_TRUE(display::WindowPixel(Form->Handle(), Off.x + X, Off.y + Y, Rgb));
                if (C.TextLight ? Light(Rgb) : Navy(Rgb))
                    ++TextPixels;
            }
        EXPECT_GT(TextPixels, 20) << C.Progress << "%";
    }
}

// A page shown for the first time paints itself and what stands on it at once, without waiting
// for the mouse.
TEST_F(StdControlsTest, PageShownTheFirstTimePaintsWhatStandsOnIt)
{
    auto Form = MakeForm();
    auto* Pages = Place<TPageControl>(Form.get(), 10, 10, 300, 200);
    std::vector<TPanel*> Panels;
    for (TColor Colour : {clRed, clBlue})
    {
        auto* Sheet = new TTabSheet(Form.get());
        Sheet->SetPageControl(Pages);
        // The panel's parent is the sheet, so the blue one on the second page has not been shown
        // until that page is chosen.
        auto* Panel = Place<TPanel>(Sheet, 20, 20, 100, 60);
        Panel->SetColor(Colour);
        Panels.push_back(Panel);
    }
    Form->Show();
    Application->ProcessMessages();
    Pages->SetActivePageIndex(1);
    // Deliberately no Repaint here: the pending paint messages alone have to bring up the new page
    // and its panel.
    Application->ProcessMessages();
    // The panel sits in a sheet, in the page control, in the form. Going through the screen adds
    // up these offsets, and taking off the window's corner gives the coordinates WindowPixel
    // wants. (50, 30) is the middle of the panel.
    const TPoint Screen = Panels[1]->ClientToScreen(TPoint(50, 30));
    RECT Window{};
    GetWindowRect(Form->Handle(), &Window);
    std::uint32_t Rgb = 0;
    ASSERT_TRUE(display::WindowPixel(Form->Handle(), Screen.x - Window.left, Screen.y - Window.top, Rgb));
    EXPECT_EQ(Rgb, 0x0000FFu);
}

// The pointer goes from a control straight to no window of the program, where no mouse message
// tells: the idle loop sees it, the control hears of the leaving and the hint goes.
TEST_F(StdControlsTest, PointerOffToNoWindowEndsTheHoverAndTheHint)
{
    auto Form = MakeForm();
    auto* Panel = Place<TPanel>(Form.get(), 10, 10, 120, 60);
    Panel->SetHint("A panel");
    Panel->SetShowHint(true);
    std::vector<std::string> Events;
    Panel->OnMouseEnter = [&](TObject*) { Events.push_back("enter"); };
    Panel->OnMouseLeave = [&](TObject*) { Events.push_back("leave"); };
    Form->Show();
    Application->ProcessMessages();
    // An idle step that does not wait for the next message.
    Application->OnIdle = [](TObject*, bool& Done) { Done = false; };
    // The empty message gives the first HandleMessage something to take, so the second one finds
    // the queue empty and runs the idle step. As OnIdle sets Done to false, that step returns
    // instead of waiting for input.
    auto Idle = [] {
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
        Application->HandleMessage(); // the posted message
        Application->HandleMessage(); // nothing left: the idle step
    };
    MouseAt(Panel, 20, 20);
    Application->ProcessMessages();
    Idle();
    const TPoint Over = Panel->ClientToScreen(TPoint(20, 20));
    // Shows the hint directly, so the test does not have to sit out the hint pause.
    Application->ActivateHint(Over);
    ASSERT_TRUE(Application->HintWindow() && Application->HintWindow()->Visible());
    EXPECT_EQ(Events, (std::vector<std::string>{"enter"}));

    // The form begins at (50, 50), so (5, 5) is off it and none of its controls gets a move
    // message.
    WinInput::InjectMouseMove(5, 5);
    Application->ProcessMessages();
    Idle();
    // Application outlives the test, so the handler is taken off again.
    Application->OnIdle = nullptr;
    EXPECT_EQ(Events, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->Visible());
}

// A window that opens under a pointer at rest brings no mouse message (nor does one that slides
// under it): the idle loop finds the control under the pointer, and its hint shows after the hint
// pause as after a move onto it. A disabled control, which no mouse move reaches, shows none.
TEST_F(StdControlsTest, ControlThatComesUnderARestingPointerShowsItsHint)
{
    for (const bool Enabled : {true, false})
    {
        SCOPED_TRACE(Enabled ? "enabled" : "disabled");
        auto Form = MakeForm();
        // Without a border the client area starts at the form's corner. The panel then covers (60,
        // 60) to (180, 120) on the screen, and the pointer at (80, 80) lies inside it.
        Form->SetBorderStyle(bsNone);
        auto* Panel = Place<TPanel>(Form.get(), 10, 10, 120, 60);
        Panel->SetHint("A panel");
        Panel->SetShowHint(true);
        Panel->SetEnabled(Enabled);
        // Where the panel comes: the form's client area begins at (50, 50).
        SetCursorPos(50 + 30, 50 + 30);
        // Uses up the message of the pointer's move before the form exists on screen, so the hint
        // cannot come from an ordinary mouse move.
        Application->ProcessMessages();
        Form->Show();
        Application->ProcessMessages();
        Application->OnIdle = [](TObject*, bool& Done) { Done = false; };
        // The hint window may not have been created yet, so the pointer is tested first.
        auto Shown = [] { return Application->HintWindow() && Application->HintWindow()->Visible(); };
        // The enabled case ends as soon as the hint is up and has 5 seconds for it. The disabled
        // case has to run its full second, since there the absence of a hint is the result.
        testing_support::WithheldDeadline Limit(std::chrono::seconds(Enabled ? 5 : 1));
        while (!Shown() && !Limit.Passed())
        {
            PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
            Application->HandleMessage(); // the posted message
            Application->HandleMessage(); // the idle step, or a message that came meanwhile
            // Lets time pass for the hint pause without spinning through the loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Application->OnIdle = nullptr;
        EXPECT_EQ(Shown(), Enabled);
        if (Shown())
        {
            EXPECT_EQ(Application->HintWindow()->Caption(), "A panel");
        }
        // Takes the hint down, so the next round starts without one and Shown cannot report the
        // old one.
        Application->CancelHint();
    }
}

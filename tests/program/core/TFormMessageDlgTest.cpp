/*
 * Tests the message box on a headless display: its buttons and results, closing by key, click and
 * timer, the check box, the layout, links, translated texts and the skinned look. Where a box is
 * opened modally, RunBox gets the call that shows it and a list of steps. The box's message loop
 * goes idle, the idle handler finds the box through Screen and runs the next step, and the step
 * that closes the box lets the call return. Steps copy what they see into locals of the test,
 * which are checked after the call. Button and layout tests build a TFormMessageDlg directly and
 * read it without showing it.
 */
#include "core/TFormMessageDlg.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TMessageTextView.h"
#include "display/Display.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TPanel.h"
#include "vcl/TScreen.h"
#include "vcl/TStringList.h"
#include "win/FakeClock.h"
#include "win/Input.h"
#include "win/WindowLifetime.h"
#include "win/WindowTypes.h"
#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
using TStep = std::function<void(TFormMessageDlg* Box)>;

// Googletest builds a new fixture object for each test, but Application and Screen are globals
// that outlive it, so a test must not leave a box open or a handler installed.
class MessageDlgTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the headless display is chosen before a
    // form is made.
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
    void TearDown() override
    {
        // RunBox's handler refers to its local variables, so it must not outlive that call.
        // Clearing it here covers a call left by an exception; the messages still queued are then
        // handled without it.
        Application->OnIdle = nullptr;
        Application->ProcessMessages();
    }

    static void Pump()
    {
        // Handling one message can post another, so a single pass might leave the effect of an
        // input half done.
        for (int I = 0; I < 3; ++I)
            Application->ProcessMessages();
    }

    static TFormMessageDlg* OpenBox()
    {
        // Walks from the end of the form list and takes the first visible box, so hidden boxes are
        // passed over and, of several open ones, the one with the highest index is found.
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
                return Box;
        // RunBox takes null as a turn to skip, not as an error.
        return nullptr;
    }

    // Runs Show, which opens a box modally, while the steps act on the open box from its message
    // loop, one step per idle turn. A box still open long after the last step is closed with -1.
    static int RunBox(const std::function<int()>& Show, std::vector<TStep> Steps)
    {
        // The handler holds these locals by reference, which works because it is removed before
        // the function returns.
        size_t Next = 0;
        // Counts the idle turns after the last step. The 201st sets -1, so a box that the steps
        // failed to close makes the test fail on its result instead of hanging.
        int Spare = 0;
        Application->OnIdle = [&](TObject*, bool& Done) {
            // Asks the loop for another idle turn. With Done left true the loop could wait for a
            // message that never comes, and the next step would not run.
            Done = false;
            TFormMessageDlg* Box = OpenBox();
            // No step is used up while the box is not yet visible or is already hidden.
            if (!Box)
                return;
            // Next goes up before the step's body runs, so a handler entered again from inside a
            // step would go on to the following step and not repeat this one.
            if (Next < Steps.size())
                Steps[Next++](Box);
            else if (++Spare > 200)
                Box->SetModalResult(-1);
        };
        const int Result = Show();
        Application->OnIdle = nullptr;
        // A box that closes too early leaves Next below the number of steps. The check is not
        // fatal, so the caller still gets the result to compare.
        EXPECT_EQ(Next, Steps.size()) << "the box closed before every step ran";
        return Result;
    }

    // Pumps between press and release, so what the press triggers has happened before the release
    // is queued.
    static void Key(UINT Vk)
    {
        WinInput::InjectKey(Vk, true);
        Pump();
        WinInput::InjectKey(Vk, false);
        Pump();
    }

    // X and Y are client coordinates of the control. They are turned into screen coordinates
    // because the injected mouse works on the screen, and the pointer is moved there before the
    // button goes down.
    static void Click(TControl* Control, int X, int Y)
    {
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        WinInput::InjectMouseMove(P.x, P.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        Pump();
        // Takes the pointer 40 pixels off in both directions, so that the next step does not begin
        // with it resting on the clicked spot.
        WinInput::InjectMouseMove(P.x + 40, P.y + 40);
        Pump();
    }

    // Keeps the order of Buttons(), so comparing the list checks the order of the row as well as
    // its texts.
    static std::vector<String> Captions(const TFormMessageDlg& Box)
    {
        std::vector<String> Result;
        for (TspSkinButton* Button : Box.Buttons())
            Result.push_back(Button->Caption());
        return Result;
    }
    // A button carries its modal result in Tag. The order is that of Captions, so entry i of both
    // lists belongs to the same button.
    static std::vector<int> Results(const TFormMessageDlg& Box)
    {
        std::vector<int> Result;
        for (TspSkinButton* Button : Box.Buttons())
            Result.push_back(static_cast<int>(Button->Tag));
        return Result;
    }

    // Files a test writes, such as the opener's log or a picture, go below this root. It is
    // destroyed after TearDown, when the last messages have been handled.
    testing_support::ScopedTestRoot FRoot;
};

// Calls CreateButtons on a fresh, unopened box for each row of a table. The order in which a set
// is written does not matter: {mbCancel, mbNo, mbYes} must give Yes, No, Cancel.
TEST_F(MessageDlgTest, ButtonSetsGiveTheirRowsAndModalResults)
{
    struct Case
    {
        const char* Name;
        // Selects the extended row, which differs in more than its added buttons: Retry loses its
        // dots, and Cancel moves from behind "No to all" to the end.
        bool Extended;
        TQELMsgDlgButtons Set;
        // Custom texts follow the standard buttons and get results from 20 upwards, so "First" is
        // 20 and "Second" is 21.
        std::vector<String> Custom;
        // Zero-based position in the finished row, custom buttons included. A value outside the
        // row, such as 5 or -1 with two buttons, falls back to the first button.
        int DefaultButton;
        std::vector<String> Captions;
        std::vector<int> Results;
        // Position of the button expected to have the focus; -1 means the row is empty and the
        // focus is not checked.
        int Focused;
    };
    const TQELMsgDlgButtons AllBasic{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                     mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};
    // Adds six buttons to the eleven basic ones, which makes a row of seventeen.
    TQELMsgDlgButtons AllExtended = AllBasic;
    AllExtended << mbSave << mbSaveAll << mbSaveAs << mbNotSave << mbOpen << mbOpenFolder;
    const Case Cases[] = {
        {"basic yes no cancel", false, {mbCancel, mbNo, mbYes}, {}, 0, {"Yes", "No", "Cancel"}, {6, 7, 2}, 0},
        {"basic, every button",
         false,
         AllBasic,
         {},
         0,
         {"OK", "Yes", "Yes to all", "No", "No to all", "Cancel", "Abort", "Retry...", "Ignore", "Help", "All"},
         {1, 6, 10, 7, 9, 2, 3, 4, 5, 11, 8},
         0},
        {"extended save", true, {mbCancel, mbNotSave, mbSave}, {}, 1, {"Save", "Not save", "Cancel"}, {12, 15, 2}, 1},
        {"extended, every button",
         true,
         AllExtended,
         {},
         0,
         {"OK", "Yes", "Yes to all", "No", "No to all", "Save", "Save all", "Save as...", "Not save", "Open",
          "Open folder", "Abort", "Retry", "Ignore", "Help", "All", "Cancel"},
         {1, 6, 10, 7, 9, 12, 13, 14, 15, 16, 17, 3, 4, 5, 11, 8, 2},
         0},
        {"custom after OK", true, {mbOK}, {"First", "Second"}, 2, {"OK", "First", "Second"}, {1, 20, 21}, 2},
        {"default out of range", true, {mbYes, mbNo}, {}, 5, {"Yes", "No"}, {6, 7}, 0},
        {"negative default", true, {mbYes, mbNo}, {}, -1, {"Yes", "No"}, {6, 7}, 0},
        {"empty set", false, {}, {}, 0, {}, {}, -1},
    };
    for (const Case& C : Cases)
    {
        // A new box for each case, so buttons and width of the previous one cannot influence it.
        TFormMessageDlg Box(nullptr);
        Box.CreateButtons(C.Set, C.Extended, C.Custom, C.DefaultButton);
        EXPECT_EQ(Captions(Box), C.Captions) << C.Name;
        EXPECT_EQ(Results(Box), C.Results) << C.Name;
        // Guards the index below: the empty set has no button to compare with.
        if (C.Focused >= 0)
        {
            EXPECT_EQ(Box.ActiveControl(), Box.Buttons()[C.Focused]) << C.Name;
        }
        // The row is centred: 7 + 87 n wide, button i at (width - row) / 2 + 87 i + 7.
        const int N = static_cast<int>(C.Captions.size());
        // Three buttons need 7 + 261 = 268 pixels, seventeen need 1486.
        const int Row = 7 + 87 * N;
        // The box is at most 640 wide including its frame, so a longer row only has to be met up
        // to the client part of that width. For seventeen buttons the minimum picks this limit and
        // not 1486.
        EXPECT_GE(Box.ClientWidth(), std::min(Row, 640 - (Box.Width() - Box.ClientWidth()))) << C.Name;
        for (int I = 0; I < N; ++I)
        {
            EXPECT_EQ(Box.Buttons()[I]->Left(), (Box.pnlButtons()->ClientWidth() - Row) / 2 + 87 * I + 7) << C.Name;
            // A width of 80 in a pitch of 87 leaves a gap of 7 between neighbours.
            EXPECT_EQ(Box.Buttons()[I]->Width(), 80);
            EXPECT_EQ(Box.Buttons()[I]->Height(), 23);
        }
    }
}

TEST_F(MessageDlgTest, ClickingAButtonReturnsItsResult)
{
    tagTQELMsgDlgParams Params;
    Params.CustomButtons->Add("First");
    Params.CustomButtons->Add("Second");
    // The row is OK, First, Second, so index 2 is the second custom button and its result is 20 +
    // 1 = 21.
    const int Result = RunBox([&] { return ShowMessageDlgEx("Pick one", 3, {mbOK}, &Params); },
                              {[](TFormMessageDlg* Box) { Click(Box->Buttons()[2], 10, 10); }});
    EXPECT_EQ(Result, 21);
}

TEST_F(MessageDlgTest, EnterAnswersWithTheFocusedButtonAndEscapeCancels)
{
    // Without parameters the first button has the focus, so Enter answers Yes.
    EXPECT_EQ(RunBox(
                  [] {
                      return ShowMessageDlg("Delete?", 3, {mbYes, mbNo});
                  },
                  {[](auto*) { Key(VK_RETURN); }}),
              mrYes);
    tagTQELMsgDlgParams Params;
    // Moves the focus to the second button of the row Save, Not save, and Enter must follow it.
    Params.DefaultButton = 1;
    EXPECT_EQ(RunBox(
                  [&] {
                      return ShowMessageDlgEx("Save?", 3, {mbSave, mbNotSave}, &Params);
                  },
                  {[](auto*) { Key(VK_RETURN); }}),
              mrNotSave);
    // Escape gives mrCancel although the row has no Cancel button.
    EXPECT_EQ(RunBox(
                  [] {
                      return ShowMessageDlg("Delete?", 3, {mbYes, mbNo});
                  },
                  {[](auto*) { Key(VK_ESCAPE); }}),
              mrCancel);
    // A box without buttons still closes with Escape, and closing the window any other way cancels.
    EXPECT_EQ(RunBox([] { return ShowMessageDlg("Busy", 2, {}); }, {[](auto*) { Key(VK_ESCAPE); }}), mrCancel);
    EXPECT_EQ(RunBox([] { return ShowMessageDlg("Busy", 2, {mbOK}); }, {[](TFormMessageDlg* Box) { Box->Close(); }}),
              mrCancel);
    // A click into the message leaves the focus on the button, which Enter still answers.
    bool ButtonFocused = false;
    EXPECT_EQ(RunBox(
                  [&] {
                      return ShowMessageDlg("Delete the file?", 3, {mbYes, mbNo});
                  },
                  {[](TFormMessageDlg* Box) { Click(Box->edMsg(), 2, 5); },
                   [&](TFormMessageDlg* Box) {
                       // Looks at the focus after the click and before Enter, while the box is
                       // still open. The cast tells a button from the message view; that it is the
                       // Yes button follows from the result.
                       ButtonFocused = dynamic_cast<TspSkinButton*>(Box->ActiveControl()) != nullptr;
                       Key(VK_RETURN);
                   }}),
              mrYes);
    EXPECT_TRUE(ButtonFocused);
}

TEST_F(MessageDlgTest, AutoCloseCountsDownOnTheClock)
{
    // Stands in for the real clock, so the countdown moves only when a step advances it and the
    // test does not wait.
    WinKernel::FakeClock Clock;
    std::vector<String> Seen;
    tagTQELMsgDlgParams Params;
    Params.AutoClose = true;
    Params.CloseDelay = 3;
    // Notes the caption before moving the clock, so the first entry is the untouched starting
    // value. Each advance of 1000 takes one off the count.
    auto Tick = [&](TFormMessageDlg* Box) {
        Seen.push_back(Box->Caption());
        Clock.Advance(1000);
    };
    // The third tick brings the count from 1 to 0. The box then closes by itself in a turn after
    // the last step, with mrCancel and not the result of the focused OK button.
    const int Result = RunBox(
        [&] {
            return ShowMessageDlgEx("Recording starts", 0, {mbOK, mbCancel}, &Params);
        },
        {Tick, Tick, Tick});
    EXPECT_EQ(Result, mrCancel);
    EXPECT_EQ(Seen, (std::vector<String>{"Warning (3)", "Warning (2)", "Warning (1)"}));

    // A delay of 0 never closes by itself.
    Params.CloseDelay = 0;
    bool StillOpen = false;
    EXPECT_EQ(RunBox([&] { return ShowMessageDlgEx("Stays", 2, {mbOK}, &Params); }, {[&](TFormMessageDlg* Box) {
                                                                                         EXPECT_EQ(Box->Caption(),
                                                                                                   "Information");
                                                                                         // The check waits for the following step, so that
                                                                                         // the message loop runs in between and a timer that
                                                                                         // had come due could still close the box.
                                                                                         Clock.Advance(30000);
                                                                                     },
                                                                                     [&](TFormMessageDlg* Box) {
                                                                                         StillOpen = Box->Visible();
                                                                                         Key(VK_RETURN);
                                                                                     }}),
              mrOk);
    EXPECT_TRUE(StillOpen);
}

TEST_F(MessageDlgTest, CheckBoxStateComesBackInChecked)
{
    // Checked goes both ways: its value on entry ticks the box, and the state at closing is
    // written back.
    tagTQELMsgDlgParams Params;
    Params.ShowCheckBox = true;
    Params.Checked = true;
    bool Ticked = false;
    String Caption;
    const int Result = RunBox(
        [&] {
            return ShowMessageDlgEx("Scan now?", 3, {mbYes, mbNo}, &Params);
        },
        {[&](TFormMessageDlg* Box) {
             // Read before the click, so it shows that the true passed in reached the control; the
             // click then clears it.
             Ticked = Box->chbCheck()->Checked();
             Caption = Box->chbCheck()->Caption();
             Click(Box->chbCheck(), 5, 9);
         },
         [](TFormMessageDlg* Box) { Click(Box->Buttons()[1], 10, 10); }});
    EXPECT_EQ(Result, mrNo);
    EXPECT_TRUE(Ticked);
    EXPECT_EQ(Caption, "Don't show this message again");
    // The new state comes back even though the answer was No.
    EXPECT_FALSE(Params.Checked);

    // Without the check box shown Checked still reports the (untouched) box.
    tagTQELMsgDlgParams Hidden;
    // Gives a text but leaves ShowCheckBox at its default, so the text alone must not make the
    // control visible.
    Hidden.CheckBoxText = "Never ask";
    RunBox([&] { return ShowMessageDlgEx("Go?", 3, {mbOK}, &Hidden); }, {[](TFormMessageDlg* Box) {
               EXPECT_FALSE(Box->chbCheck()->Visible());
               Key(VK_RETURN);
           }});
    EXPECT_FALSE(Hidden.Checked);
}

TEST_F(MessageDlgTest, ActiveFlagHoldsWhileAnyBoxIsOpen)
{
    // The flag is global, so a box left open by an earlier test would show up here.
    EXPECT_FALSE(MessageDlgActive);
    bool Inside = false;
    RunBox([] { return ShowMessageDlg("Hello", 2, {mbOK}); }, {[&](auto*) {
               Inside = MessageDlgActive;
               Key(VK_RETURN);
           }});
    EXPECT_TRUE(Inside);
    EXPECT_FALSE(MessageDlgActive);

    // A box over another: closing the upper one leaves the flag set for the lower one.
    auto Lower = std::make_unique<TFormMessageDlg>(nullptr);
    auto Upper = std::make_unique<TFormMessageDlg>(nullptr);
    // Show does not wait as a modal call would, so two boxes can be open at once without a message
    // loop.
    Lower->Show();
    Upper->Show();
    Upper->Close();
    // A flag simply cleared by each closing box would fail here, because Lower is still open.
    EXPECT_TRUE(MessageDlgActive);
    Lower->Close();
    EXPECT_FALSE(MessageDlgActive);
    // This time the box is destroyed without Close, so its destructor has to release the flag;
    // otherwise it would stay set with no box left.
    Upper->Show();
    Upper.reset(); // freed while showing
    EXPECT_FALSE(MessageDlgActive);
}

TEST_F(MessageDlgTest, BoxIsOwnedByTheActiveForm)
{
    TForm Behind(nullptr);
    Behind.SetBounds(100, 100, 500, 400);
    Behind.Show();
    // The activation has to be handled before the active form is read.
    Pump();
    // Stops the test if Behind is not active, since comparing the owner would then prove nothing.
    ASSERT_EQ(Screen->ActiveForm(), &Behind);
    HWND Owner = nullptr;
    RunBox([] { return ShowMessageDlg("Over the active window", 2, {mbOK}); }, {[&](TFormMessageDlg* Box) {
               // The window's owner can only be asked while the window exists, so the handle is
               // kept for the comparison after closing.
               Owner = GetWindow(Box->Handle(), GW_OWNER);
               Key(VK_RETURN);
           }});
    EXPECT_EQ(Owner, Behind.Handle());
}

TEST_F(MessageDlgTest, TypeSetsIconAndCaption)
{
    Application->SetTitle("QEL Morvik");
    {
        TFormMessageDlg Box(nullptr);
        Box.SetMessageText("Some text that is long enough to wrap over two lines of the box");
        // Type 7 is outside the four known types 0 to 3. The caption falls back to the
        // application's title and no icon is shown.
        Box.SetMessageType(7);
        EXPECT_EQ(Box.Caption(), "QEL Morvik");
        for (int Type = 0; Type < 4; ++Type)
            EXPECT_FALSE(Box.Icon(Type)->Visible());
        // Without an icon the text takes the whole panel but for a margin of 14 on both sides,
        // hence the 28 below.
        EXPECT_EQ(Box.edMsg()->Left(), 14);
        EXPECT_EQ(Box.edMsg()->Width(), Box.pnlMain()->Width() - 28);
    }
    const char* Names[] = {"Warning", "Error", "Information", "Confirmation"};
    for (int Type = 0; Type < 4; ++Type)
    {
        TFormMessageDlg Box(nullptr);
        // The count is set before the type, and SetMessageType must put it into the caption it
        // builds, as in "Warning (10)".
        Box.SetCountdown(10);
        Box.SetMessageType(Type);
        EXPECT_EQ(Box.Caption(), String(Names[Type]) + " (10)");
        for (int Other = 0; Other < 4; ++Other)
            EXPECT_EQ(Box.Icon(Other)->Visible(), Other == Type);
        const TImage* Icon = Box.Icon(Type);
        // Centres an icon of 48 pixels: a panel 100 high would put its top at 26.
        EXPECT_EQ(Icon->Top(), (Box.pnlMain()->Height() - 48) / 2);
    }
}

TEST_F(MessageDlgTest, BoxFitsItsText)
{
    {
        // A two-letter message narrows the box to its least width.
        TFormMessageDlg Box(nullptr);
        Box.SetMessageText("OK");
        EXPECT_EQ(Box.Width(), 280);
        EXPECT_EQ(Box.edMsg()->LineCount(), 1);
    }
    {
        // A long message grows the box within its limits and stays centred above the check box.
        TFormMessageDlg Box(nullptr);
        String Long;
        // Sixty short words with spaces, 410 characters in all, so there are plenty of places to
        // wrap.
        for (int I = 0; I < 60; ++I)
            Long += "word" + std::to_string(I) + " ";
        Box.SetMessageText(Long);
        EXPECT_GT(Box.edMsg()->LineCount(), 4);
        EXPECT_GT(Box.Height(), 136);
        EXPECT_LE(Box.Height(), 480);
        EXPECT_LE(Box.Width(), 640);
        // The width keeps at least 1.96875 times the height until it reaches 640. A height of 200
        // asks for 393, less 1 for rounding; from 326 on the limit of 640 applies.
        EXPECT_GE(Box.Width(), std::min(640, static_cast<int>(Box.Height() * 1.96875)) - 1);
        EXPECT_EQ(Box.edMsg()->Top(), (Box.pnlMain()->Height() - Box.edMsg()->Height()) / 2);
    }
    {
        // A path longer than any line breaks between its folders (a word without one at the
        // line's end): nothing of it is cut off at the right, and all its lines are inside.
        TFormMessageDlg Box(nullptr);
        // Grows to 199 characters without a space, so only the slashes offer a break. The 150
        // letters x at the end of the message have not even those.
        String Path = "/home";
        for (int I = 0; I < 12; ++I)
            Path += "/folder-number-" + std::to_string(I);
        Box.SetMessageText("The favourite channels could not be saved:\nCannot create file \"" + Path +
                           "/favorites.xml\". No such file or directory " + String(150, 'x'));
        TMessageTextView* Text = Box.edMsg();
        EXPECT_GT(Text->LineCount(), 4);
        EXPECT_LE(Text->TextWidth(), Text->ClientWidth());
        EXPECT_LE(Text->Top() + Text->TextHeight(), Box.pnlMain()->Height());
    }
}

TEST_F(MessageDlgTest, LinksOpenOnlyWebAndMailAddresses)
{
    const std::string Log = FRoot.Path() + "/opened.log";
    const std::string Recorder = FRoot.Path() + "/opener.sh";
    // The temporary stream is closed at the end of the statement, so the script is complete before
    // it is run. It appends each of its arguments as a line of its own.
    std::ofstream(Recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << Log << "\"\n";
    chmod(Recorder.c_str(), 0755);
    // Makes the box start this script in place of the desktop's opener. The variable belongs to
    // the whole process and is removed again after the run.
    setenv("QEL_OPENER", Recorder.c_str(), 1);

    // The comma and the full stop that follow the last two addresses must not become part of the
    // links.
    const String Text = "Run file:///bin/sh or see https://example.org/help, or write to mailto:help@example.org.";
    std::vector<TMessageTextView::TLink> Links;
    bool StillOpen = false;
    // LinkRect is in client coordinates of the message view, as Click expects. The point lies 3
    // pixels inside the left edge at half height.
    auto ClickLink = [](TFormMessageDlg* Box, int Index) {
        const TRect R = Box->edMsg()->LinkRect(Index);
        Click(Box->edMsg(), R.left + 3, R.top + R.Height() / 2);
    };
    RunBox([&] { return ShowMessageDlg(Text, 2, {mbOK}); },
           {[&](TFormMessageDlg* Box) {
                Links = Box->edMsg()->Links();
                ClickLink(Box, 0);
            },
            [&](TFormMessageDlg* Box) { ClickLink(Box, 1); }, [&](TFormMessageDlg* Box) { ClickLink(Box, 2); },
            [&](TFormMessageDlg* Box) {
                // Shows that none of the three clicks closed the box, before Escape does.
                StillOpen = Box->Visible();
                Key(VK_ESCAPE);
            }});
    unsetenv("QEL_OPENER");
    // Fatal, because the lines below index three entries. The file address is found as a link too,
    // yet it must not appear in the log.
    ASSERT_EQ(Links.size(), 3u);
    EXPECT_EQ(Text.substr(Links[0].Start, Links[0].Length), "file:///bin/sh");
    EXPECT_EQ(Text.substr(Links[1].Start, Links[1].Length), "https://example.org/help");
    EXPECT_EQ(Text.substr(Links[2].Start, Links[2].Length), "mailto:help@example.org");
    EXPECT_TRUE(StillOpen);
    // Each opener runs as a process of its own, so the two lines may land in either order.
    std::vector<std::string> Opened;
    // Waits for at most 400 turns of 5 ms, about two seconds, and stops as soon as two lines are
    // there.
    for (int I = 0; I < 400 && Opened.size() < 2; ++I)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream In(Log);
        // The log is read from its start in each turn, so lines of the previous turn would
        // otherwise count twice.
        Opened.clear();
        for (std::string Line; std::getline(In, Line);)
            Opened.push_back(Line);
    }
    std::sort(Opened.begin(), Opened.end());
    EXPECT_EQ(Opened, (std::vector<std::string>{"https://example.org/help", "mailto:help@example.org"}));
}

TEST_F(MessageDlgTest, TextsComeFromTheLanguageData)
{
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TLanguageData::ProgramKey);
    Machine.WriteString("PathToExe", QEL_INSTALLED_LANGUAGE_BASE);
    // The stored number is one less than the dispatcher's: 1 must make language 2 active. Both
    // values are written before TLanguageData is built.
    Machine.WriteInteger("CurLang", 1);
    // Stays alive to the end of the test, because the box takes its texts from this object.
    auto Languages = std::make_unique<TLanguageData>(nullptr);
    ASSERT_EQ(Languages->LangDispatcher()->ActiveLanguage(), 2);
    TFormMessageDlg Box(nullptr);
    Box.SetMessageType(0);
    Box.CreateButtons({mbYes, mbNo}, false, {}, 0);
    EXPECT_EQ(Box.Caption(), "Warnung");
    EXPECT_EQ(Captions(Box), (std::vector<String>{"Ja", "Nein"}));
    EXPECT_EQ(Box.chbCheck()->Caption(), "Diese Meldung nicht mehr anzeigen");
}
} // namespace

namespace
{
// The application's data module with the installed skins, as the program has it.
struct TInstalledSkins
{
    TInstalledSkins()
    {
        // The settings have to be in the registry before the data module is constructed.
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, nullptr);
        // The global only borrows the module; Module below owns it.
        AppDataModule = Module.get();
    }
    // The destructor's body runs before the members are destroyed, so the global is already null
    // when the module goes away.
    ~TInstalledSkins() { AppDataModule = nullptr; }
    std::unique_ptr<TAppDataModule> Module;
};

// The box as the user sees it in the program's form skin, saved as a picture
// ($QEL_SCREENSHOT_DIR keeps it): a warning with a link, the check box and three buttons.
TEST_F(MessageDlgTest, ScreenshotShowsAFinishedSkinnedBox)
{
    // Declared before the box is opened, so the skins outlive it.
    TInstalledSkins Skins;
    TAppDataModule* Module = Skins.Module.get();

    const char* Keep = std::getenv("QEL_SCREENSHOT_DIR");
    const std::string File = (Keep ? std::string(Keep) : FRoot.Path()) + "/message-box.png";
    tagTQELMsgDlgParams Params;
    Params.ShowCheckBox = true;
    Params.AutoClose = true;
    Params.CloseDelay = 10;
    std::uint32_t Face = 0, Panel = 0;
    // ButtonsSkinned starts as true because the loop below combines all buttons with it by "and";
    // the other two are simply assigned.
    bool FrameSkinned = false, ButtonsSkinned = true, CheckSkinned = false;
    RunBox(
        [&] {
            return ShowMessageDlgEx("The recording folder is almost full.\nFree some space or choose another folder "
                                    "in the settings. See https://example.org/help for more.",
                                    0, {mbSave, mbNotSave, mbCancel}, &Params);
        },
        {[&](TFormMessageDlg* Box) {
            FrameSkinned = Box->SkinForm()->FrameSkinned();
            for (TspSkinButton* Button : Box->Buttons())
                ButtonsSkinned = ButtonsSkinned && Button->Skinned() && Button->SkinData() == Module->FormSkinData;
            CheckSkinned = Box->chbCheck()->Skinned();
            // Brings the window up to date before the picture and the two pixels are taken from
            // it.
            Box->Repaint();
            Pump();
            EXPECT_TRUE(display::SaveWindowImage(Box->Handle(), File));
            // WindowPixel counts from the corner of the window, frame included, while
            // ClientToParent ends at the box's client area. Origin is the difference.
            const TPoint Origin = Box->ClientOffset();
            const TPoint Inside = Box->pnlMain()->ClientToParent(TPoint(20, 3), Box);
            display::WindowPixel(Box->Handle(), Origin.x + Inside.x, Origin.y + Inside.y, Panel);
            TspSkinButton* Save = Box->Buttons()[0];
            // Close to the left edge of the button and at half of its 23 pixels, away from the
            // centre of the face.
            const TPoint OnSave = Save->ClientToParent(TPoint(4, 11), Box);
            display::WindowPixel(Box->Handle(), Origin.x + OnSave.x, Origin.y + OnSave.y, Face);
            Key(VK_ESCAPE);
        }});
    EXPECT_TRUE(FrameSkinned);
    EXPECT_TRUE(ButtonsSkinned);
    EXPECT_TRUE(CheckSkinned);
    struct stat Status
    {};
    EXPECT_EQ(stat(File.c_str(), &Status), 0);
    EXPECT_GT(Status.st_size, 1000);
    // The message panel is in the window colour and the buttons stand out from it.
    EXPECT_NE(Face, Panel);
}
} // namespace

namespace
{
// Every question the program asks, in each language of the installed file, in the program's
// form skin: the box keeps its least size, so that a short question is neither cut off below
// the main panel nor left with only the top of its icon.
TEST_F(MessageDlgTest, EveryQuestionShowsItsTextAndItsWholeIcon)
{
    TInstalledSkins Skins;
    TsiLanguageFile Language;
    Language.LoadFromFile(std::string(QEL_INSTALLED_LANGUAGE_BASE) + ".sil");
    // With fewer than two languages the loop below would prove little.
    ASSERT_GE(Language.LanguageCount(), 2);
    struct TQuestion
    {
        const char* Section;
        const char* Key;
        // Asks the question with the check box shown, which takes room from the text.
        bool CheckBox;
    };
    const TQuestion Questions[] = {
        {"frmFavorites", "msgClearChannelsWarning", false},
        {"frmSchedullerTask", "msgTimeExpand", false},
        {"frmSchedullerTaskList", "msgDeleteTask", false},
        {"frmSchedullerTaskList", "msgDeleteAllTask", false},
        {"frmSchedullerTaskList", "wrnTaskModify", false},
        {"frmFiles", "msgConfirmDelFile", false},
        {"frmFiles", "msgConfirmDelAll", false},
        {"frmFiles", "msgNoEditProgramm", false},
        {"frmSnapshots", "msgClearAll", false},
        {"frmScreen", "msgCloseConfirmRecord", false},
        {"frmScreen", "msgCloseConfirmTimeshift", false},
        {"frmSettings", "msgShowDriverDialog", false},
        {"frmSettings", "warnLargeTSBuffer", false},
        {"frmSettings", "msgSetupScan", true},
    };
    // Opens one box for each pair of language and question.
    for (int Lang = 0; Lang < Language.LanguageCount(); ++Lang)
        for (const TQuestion& Q : Questions)
        {
            String Text;
            ASSERT_TRUE(Language.Find(Q.Section, Q.Key, Lang, Text)) << Q.Section << "/" << Q.Key;
            const std::string Name = std::string(Q.Key) + " in language " + std::to_string(Lang);
            tagTQELMsgDlgParams Params;
            Params.ShowCheckBox = Q.CheckBox;
            RunBox(
                [&] {
                    return ShowMessageDlgEx(Text, 3, {mbYes, mbNo}, &Params);
                },
                {[&](TFormMessageDlg* Box) {
                    Box->Repaint();
                    Pump();
                    EXPECT_GE(Box->Width(), 280) << Name;
                    EXPECT_GE(Box->Height(), 140) << Name;
                    const TPanel* Main = Box->pnlMain();
                    // Lower limit for the text: the check box's top where it is shown, otherwise
                    // the panel's bottom.
                    const int Below = Q.CheckBox ? Box->chbCheck()->Top() : Main->Height();
                    const TImage* Icon = Box->Icon(3);
                    EXPECT_GE(Icon->Top(), 0) << Name;
                    // The icon stands left of the check box: it may reach beside it.
                    EXPECT_LE(Icon->Top() + Icon->Height(), Main->Height()) << Name;
                    const TMessageTextView* Message = Box->edMsg();
                    EXPECT_GE(Message->Top(), 0) << Name;
                    EXPECT_LE(Message->Top() + Message->TextHeight(), Below) << Name;
                    EXPECT_LE(Message->Left() + Message->TextWidth(), Main->ClientWidth()) << Name;
                    // On the screen: the text's first line is drawn in the main panel, and
                    // the icon's lowest rows too.
                    const TPoint Origin = Box->ClientOffset();
                    // Counts the pixels in the given rows and columns of a control that differ
                    // from the panel's background, sampled near its corner. Coordinates inside the
                    // control are carried over to the window, so a part hidden or cut off adds
                    // little or nothing.
                    auto Drawn = [&](const TControl* Control, int Top, int Bottom, int Right) {
                        std::uint32_t Background = 0;
                        const TPoint Corner = Main->ClientToParent(TPoint(2, 2), Box);
                        display::WindowPixel(Box->Handle(), Origin.x + Corner.x, Origin.y + Corner.y, Background);
                        int Marked = 0;
                        for (int Y = Top; Y < Bottom; ++Y)
                            for (int X = 0; X < Right; ++X)
                            {
                                const TPoint P = Control->ClientToParent(TPoint(X, Y), Box);
                                std::uint32_t Rgb = 0;
                                // A point that cannot be read from the window is not counted as
                                // drawn.
                                if (display::WindowPixel(Box->Handle(), Origin.x + P.x, Origin.y + P.y, Rgb) &&
                                    Rgb != Background)
                                    ++Marked;
                            }
                        return Marked;
                    };
                    // Looks at the first 12 rows at most, fewer if the text is lower than that.
                    EXPECT_GT(Drawn(Message, 0, std::min(Message->TextHeight(), 12), Message->TextWidth()), 20) << Name;
                    // Takes eight rows near the bottom: for an icon 48 high, rows 36 to 43.
                    EXPECT_GT(Drawn(Icon, Icon->Height() - 12, Icon->Height() - 4, Icon->Width()), 20) << Name;
                    // Key and language are both in the name, so no picture overwrites another.
                    if (const char* Keep = std::getenv("QEL_SCREENSHOT_DIR"))
                        display::SaveWindowImage(Box->Handle(), std::string(Keep) + "/question-" + Q.Key + "-" +
                                                                    std::to_string(Lang) + ".png");
                    Key(VK_ESCAPE);
                }});
        }
}
} // namespace

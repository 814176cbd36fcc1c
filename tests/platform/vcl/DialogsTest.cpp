/*
 * Drives the open, save, colour and message dialogs as a user would and checks what they return.
 * Execute blocks until its dialog closes, so each test that runs a dialog first builds a Script,
 * whose steps run from the application's idle handler inside that modal wait. On and When wrap an
 * action so that it waits for a visible active form of a given class. Clicks and keys are injected
 * as input and take effect only when messages are handled, so a later step has to wait for their
 * result. The fixture gives the file dialogs a fresh folder with known files.
 */
#include "ControlTestSupport.h"

#include "vcl/TColorDialog.h"
#include "vcl/TColorDialogForm.h"
#include "vcl/TColorDialogPalette.h"
#include "vcl/TComboBox.h"
#include "vcl/TDialogMessageForm.h"
#include "vcl/TDialogText.h"
#include "vcl/TEdit.h"
#include "vcl/TFileDialogForm.h"
#include "vcl/TListBox.h"
#include "vcl/TOpenDialog.h"
#include "vcl/TSaveDialog.h"
#include "vcl/TScreen.h"
#include "vcl/TStrings.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Runs the steps of a user in turn while the modal dialogs wait: each step is tried when the
// application is idle and is done when it returns true (usually once the form it expects is the
// active one).
class Script
{
public:
    using Step = std::function<bool(TCustomForm* Active)>;
    // Holds the application's idle handler for as long as it lives. The handler captures this
    // object, so a Script must be created before Execute and outlive it. Two at once would not
    // work, as the second replaces the first one's handler.
    explicit Script(std::vector<Step> Steps) : FSteps(Steps.begin(), Steps.end())
    {
        Application->OnIdle = [this](TObject*, bool& Done) {
            // A step may open a nested modal dialog that the next steps answer: it leaves the
            // queue before it runs and comes back only when it was not done.
            if (!FSteps.empty())
            {
                Step Next = std::move(FSteps.front());
                FSteps.pop_front();
                // A step that is not done goes back to the front, so it is tried again at the next
                // idle call and no later step overtakes it.
                if (!Next(Screen->ActiveForm()))
                    FSteps.push_front(std::move(Next));
            }
            // Never wait for a message: a step's modal result is looked at after the next one.
            Done = false;
        };
    }
    // Clears the handler rather than restoring an earlier one; without this it would go on using a
    // destroyed queue.
    ~Script() { Application->OnIdle = nullptr; }
    size_t Left() const { return FSteps.size(); }

private:
    std::deque<Step> FSteps;
};

// A step on the active form of class T.
template <class T>
Script::Step On(std::function<void(T*)> Action)
{
    // With no active form the cast gives null and the step simply waits. Action runs once, because
    // the step then reports itself done.
    return [Action](TCustomForm* Active) {
        auto* Form = dynamic_cast<T*>(Active);
        if (!Form || !Form->Visible())
            return false;
        Action(Form);
        return true;
    };
}

// A step on the active form of class T that is done when Action returns true.
template <class T>
Script::Step When(std::function<bool(T*)> Action)
{
    // Action may run many times before it returns true, so it must change nothing until its
    // condition holds.
    return [Action](TCustomForm* Active) {
        auto* Form = dynamic_cast<T*>(Active);
        return Form && Form->Visible() && Action(Form);
    };
}

// Only queues the input: the control has not yet seen the click when this returns.
void ClickAt(TControl* Control, const TPoint& P)
{
    const TPoint S = Control->ClientToScreen(P);
    WinInput::InjectMouseMove(S.x, S.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
}

TPoint Center(const TRect& R)
{
    return TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2);
}

class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display::UseHeadless();
        FDir = FRoot.Path() + "/files";
        // Creates the parent folder along with "sub", so the files below can be written straight
        // away.
        std::filesystem::create_directories(FDir + "/sub");
        for (const char* Name : {"a.txt", "b.txt", "c.log"})
            std::ofstream(FDir + "/" + Name) << "x";
    }
    // Handles messages the closed dialogs left behind, so that they do not reach the next test.
    void TearDown() override { control_tests::FormFixture::Pump(); }

    testing_support::ScopedTestRoot FRoot;
    std::string FDir;
};

std::vector<std::string> Names(TListBox* List)
{
    std::vector<std::string> Out;
    for (int I = 0; I < List->Items()->Count(); ++I)
        Out.push_back(List->Items()->Strings(I));
    return Out;
}
} // namespace

TEST_F(DialogsTest, OpenDialogFiltersAndTakesATypedNameRelativeToTheFolder)
{
    TOpenDialog Dialog(nullptr);
    // The filter alternates a description and a mask, so this one has two entries.
    Dialog.SetFilter("Text|*.txt|All|*.*");
    Dialog.SetInitialDir(FDir);
    Dialog.SetOptions(TOpenOptions{ofFileMustExist});
    std::vector<std::string> Shown;
    Script S({On<TFileDialogForm>([&](TFileDialogForm* F) {
        Shown = Names(F->FileList());
        EXPECT_EQ(Names(F->FolderList()), (std::vector<std::string>{"..", "sub"}));
        // The box counts from 0 but FilterIndex from 1: choosing index 1 here is why the dialog
        // reports 2 at the end. The file list must follow at once, without a pass of messages.
        F->FilterBox()->SetItemIndex(1);
        EXPECT_EQ(Names(F->FileList()), (std::vector<std::string>{"a.txt", "b.txt", "c.log"}));
        F->NameEdit()->SetText("c.log");
        F->Accept();
    })});
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Shown, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Dialog.FileName(), FDir + "/c.log");
    EXPECT_EQ(Dialog.FilterIndex(), 2);
}

TEST_F(DialogsTest, OpenDialogTakesAClickedFileAndRefusesAMissingOne)
{
    TOpenDialog Dialog(nullptr);
    Dialog.SetFilter("Text|*.txt|All|*.*");
    Dialog.SetInitialDir(FDir);
    Dialog.SetOptions(TOpenOptions{ofFileMustExist});
    bool Refused = false;
    // Order matters: the refusal is answered before the file dialog is active again, and only then
    // is a file clicked.
    Script S({
        On<TFileDialogForm>([](TFileDialogForm* F) {
            F->NameEdit()->SetText("missing.txt");
            F->Accept(); // opens the refusal, the next steps answer it
        }),
        On<TDialogMessageForm>([&](TDialogMessageForm* M) {
            Refused = true;
            M->SetModalResult(mrOk);
        }),
        On<TFileDialogForm>([](TFileDialogForm* F) {
            EXPECT_EQ(F->ModalResult(), mrNone);
            // Under the first filter the list holds a.txt and b.txt, so row 1 is b.txt.
            ClickAt(F->FileList(), Center(F->FileList()->ItemRect(1)));
        }),
        When<TFileDialogForm>([](TFileDialogForm* F) {
            // The click is still on its way when the previous step ends. Pressing Return before
            // the name has changed would accept the missing file again.
            if (F->NameEdit()->Text() != "b.txt")
                return false;
            WinInput::InjectKey(VK_RETURN, true);
            WinInput::InjectKey(VK_RETURN, false);
            return true;
        }),
    });
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_TRUE(Refused);
    EXPECT_EQ(Dialog.FileName(), FDir + "/b.txt");
}

TEST_F(DialogsTest, SaveDialogAsksBeforeReplacingAFile)
{
    TSaveDialog Dialog(nullptr);
    Dialog.SetFilter("Text|*.txt");
    Dialog.SetInitialDir(FDir);
    Dialog.SetDefaultExt("txt");
    Dialog.SetOptions(TOpenOptions{ofOverwritePrompt, ofPathMustExist});
    std::vector<std::string> Asked;
    auto Answer = [&](TModalResult Result) {
        // Result is captured by value because the step runs long after Answer has returned; Asked
        // is shared by reference to gather the captions in order.
        return On<TDialogMessageForm>([&Asked, Result](TDialogMessageForm* M) {
            Asked.push_back(M->Caption());
            M->SetModalResult(Result);
        });
    };
    Script S({
        On<TFileDialogForm>([](TFileDialogForm* F) {
            F->NameEdit()->SetText("a"); // gets ".txt": exists
            F->Accept();
        }),
        Answer(mrNo),
        On<TFileDialogForm>([](TFileDialogForm* F) {
            EXPECT_EQ(F->ModalResult(), mrNone); // still open after No
            // The folder does not exist, so ofPathMustExist brings up a message instead of closing
            // the dialog.
            F->NameEdit()->SetText("nofolder/new.txt");
            F->Accept();
        }),
        Answer(mrOk), // the path does not exist
        On<TFileDialogForm>([](TFileDialogForm* F) {
            F->NameEdit()->SetText("a.txt");
            F->Accept();
        }),
        Answer(mrYes),
    });
    ASSERT_TRUE(Dialog.Execute());
    // The first replace question, the refused path and the second replace question all carry the
    // same caption, so the count is what shows that each appeared.
    EXPECT_EQ(Asked, (std::vector<std::string>{"Save As", "Save As", "Save As"}));
    EXPECT_EQ(Dialog.FileName(), FDir + "/a.txt");
    // Execute could return with steps still queued; zero proves the whole conversation took place.
    EXPECT_EQ(S.Left(), 0u);
}

TEST_F(DialogsTest, ColorDialogReturnsAClickedOrTypedColour)
{
    TColorDialog Dialog(nullptr);
    Dialog.SetColor(clWhite);
    {
        // Each script has its own block, so its destructor releases the idle handler before the
        // next script takes it.
        Script S({On<TColorDialogForm>([](TColorDialogForm* F) {
                      // Cell 8: pure red.
                      ClickAt(F->Palette(), Center(TColorDialogPalette::CellRect(8)));
                  }),
                  When<TColorDialogForm>([](TColorDialogForm* F) {
                      // Waits for the injected click to reach the palette; closing earlier would
                      // return the starting white.
                      if (F->Chosen() != clRed)
                          return false;
                      F->SetModalResult(mrOk);
                      return true;
                  })});
        ASSERT_TRUE(Dialog.Execute());
        EXPECT_EQ(Dialog.Color(), clRed);
    }
    {
        Script S({On<TColorDialogForm>([](TColorDialogForm* F) {
            // The dialog opens with the red kept from the first run, so part 0, the red one, reads
            // 255.
            EXPECT_EQ(F->PartEdit(0)->Text(), "255");
            F->PartEdit(1)->SetText("128");
            F->SetModalResult(mrOk);
        })});
        ASSERT_TRUE(Dialog.Execute());
        // Red 255 is the low byte FF, the typed green 128 is 80 in the middle and blue stays 00,
        // giving 0x0080FF.
        EXPECT_EQ(Dialog.Color(), static_cast<TColor>(0x0080FF));
    }
    {
        Script S({On<TColorDialogForm>([](TColorDialogForm* F) { F->SetModalResult(mrCancel); })});
        EXPECT_FALSE(Dialog.Execute());
        // Cancel leaves the colour of the run before.
        EXPECT_EQ(Dialog.Color(), static_cast<TColor>(0x0080FF));
    }
}

namespace
{
// A line wider than the message allows wraps at blanks: every word is there, in order, and every
// line lies inside the box.
TEST_F(DialogsTest, MessageWrapsLongLinesInsideTheBox)
{
    const String Long = "Some of the program modules could not be found. The program will be now closed. Please "
                        "reinstall the program.";
    TDialogMessageForm Message(nullptr, "Title", Long + "\nSecond line", false);
    std::vector<String> Lines;
    for (int I = 0; I < Message.ControlCount(); ++I)
        if (auto* Line = dynamic_cast<TDialogText*>(Message.Controls(I)))
        {
            Lines.push_back(Line->Caption());
            // A line must end at least 12 pixels before the right edge of the client area.
            EXPECT_LE(Line->Left() + Line->Width(), Message.ClientWidth() - 12) << Line->Caption();
        }
    // At least two lines from the long text plus the second line; fewer would mean that nothing
    // was wrapped.
    ASSERT_GE(Lines.size(), 3u);
    EXPECT_EQ(Lines.back(), "Second line");
    String Joined;
    // Joins every line but the last with one blank, since a wrap takes the place of the blank it
    // breaks at. Writing the bound as I + 1 avoids subtracting from an unsigned size.
    for (size_t I = 0; I + 1 < Lines.size(); ++I)
        Joined += (I ? " " : "") + Lines[I];
    EXPECT_EQ(Joined, Long);
}
} // namespace

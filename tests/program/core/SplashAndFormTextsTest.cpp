// The splash window's show and hide on the test clock, and a form's texts following the
// language of its translating component.

#include "core/FormTexts.h"
#include "core/TfrmSplash.h"
#include "display/Display.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "lang/TsiLanguageFile.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TImage.h"
#include "vcl/TLabel.h"
#include "vcl/TPicture.h"
#include "win/Clock.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct HeadlessScreen
{
    HeadlessScreen() { display::UseHeadless(); }
    ~HeadlessScreen()
    {
        HideSplash(false);
        Application->ProcessMessages();
    }
    testing_support::ScopedTestRoot Root;
};

// Runs Hide on this thread while another thread moves the fake clock a millisecond at a time;
// returns the fake milliseconds that passed.
ULONGLONG TimedHide(WinKernel::FakeClock& Clock, bool Wait)
{
    // Read before the ticker starts: it may move the clock before this thread runs again.
    const ULONGLONG Start = GetTickCount64();
    std::atomic<bool> Done{false};
    std::thread Ticker([&] {
        while (!Done)
        {
            Clock.Advance(1);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    HideSplash(Wait);
    const ULONGLONG Elapsed = GetTickCount64() - Start;
    Done = true;
    Ticker.join();
    return Elapsed;
}
} // namespace

TEST(Splash, ShowsOneCentredWindowAndHidesAfterThreeSecondsWhenAskedToWait)
{
    HeadlessScreen Screen;
    WinKernel::FakeClock Clock;
    ShowSplash();
    TfrmSplash* First = Splash();
    ASSERT_NE(First, nullptr);
    ShowSplash();
    EXPECT_EQ(Splash(), First) << "a second call shows no second window";
    EXPECT_TRUE(First->Visible());
    EXPECT_EQ(First->ClientWidth(), 500);
    EXPECT_EQ(First->ClientHeight(), 250);
    EXPECT_EQ(First->BorderStyle(), bsNone);
    EXPECT_EQ(First->Image1()->Picture()->Width(), 500);

    Clock.Advance(500);
    const ULONGLONG Waited = TimedHide(Clock, true);
    // The ticker runs freely, so the end is only bounded loosely; the start of the wait is exact.
    EXPECT_GE(Waited, 2500u);
    EXPECT_LT(Waited, 2999u);
    EXPECT_EQ(Splash(), nullptr);

    // Without the flag it goes at once; with none shown, nothing happens.
    ShowSplash();
    EXPECT_LT(TimedHide(Clock, false), 500u);
    EXPECT_EQ(Splash(), nullptr);
    HideSplash(true);
}

TEST(FormTexts, AnOpenFormFollowsTheLanguageAndKeepsItsOwnTextsWhereTheFileHasNone)
{
    HeadlessScreen Screen;
    TsiLanguageFile File;
    File.SetLanguages({"English", "Deutsch"});
    File.SetText("frmDemo.frmDemo", "Caption", 0, "Demo");
    File.SetText("frmDemo.frmDemo", "Caption", 1, "Vorführung");
    File.SetText("frmDemo.btnOK", "Caption", 1, "Jawohl");
    File.SetText("frmDemo.btnOK", "Hint", 1, "Bestätigen");
    File.SetText("frmDemo.actPlay", "Caption", 1, "Abspielen");
    const String FileName = Screen.Root.Path() + "/demo.sil";
    File.SaveToFile(FileName);
    TsiLangDispatcher Dispatcher(nullptr);
    Dispatcher.LoadAllFromFile(FileName);

    TForm Form(nullptr);
    Form.SetName("frmDemo");
    Form.SetCaption("Demo");
    auto* OK = new TButton(&Form);
    OK->SetName("btnOK");
    OK->SetParent(&Form);
    OK->SetCaption("OK");
    OK->SetHint("Confirm");
    auto* Note = new TLabel(&Form);
    Note->SetName("lblNote");
    Note->SetParent(&Form);
    Note->SetCaption("Untranslated");
    auto* Play = new TAction(&Form);
    Play->SetName("actPlay");
    Play->SetCaption("Play");
    auto* PlayButton = new TButton(&Form);
    PlayButton->SetName("btnPlay");
    PlayButton->SetParent(&Form);
    PlayButton->SetAction(Play);
    auto* Lang = new TsiLang(&Form, "frmDemo");
    Lang->SetLangDispatcher(&Dispatcher);
    RegisterFormTexts(Lang, &Form);
    Form.Show();
    Application->ProcessMessages();
    EXPECT_EQ(OK->Caption(), "OK");

    Dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(Form.Caption(), "Vorführung");
    EXPECT_EQ(OK->Caption(), "Jawohl");
    EXPECT_EQ(OK->Hint(), "Bestätigen");
    EXPECT_EQ(Note->Caption(), "Untranslated");
    EXPECT_EQ(PlayButton->Caption(), "Abspielen") << "a control follows its translated action";

    // A component freed meanwhile is passed over; the rest switch back.
    delete Note;
    Dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(Form.Caption(), "Demo");
    EXPECT_EQ(OK->Caption(), "OK");
    EXPECT_EQ(OK->Hint(), "Confirm");
    EXPECT_EQ(PlayButton->Caption(), "Play");
}

// The text of an edit or a combo box is what it holds, not a caption: a language change, and the
// unlinking when its form goes, leave it as the form or the user set it, without a change event.
TEST(FormTexts, TheContentOfEditsAndComboBoxesIsLeftAsItIs)
{
    HeadlessScreen Screen;
    TsiLanguageFile File;
    File.SetLanguages({"English", "Deutsch"});
    File.SetText("frmDemo.edValue", "Hint", 1, "Wert");
    const String FileName = Screen.Root.Path() + "/demo.sil";
    File.SaveToFile(FileName);
    TsiLangDispatcher Dispatcher(nullptr);
    Dispatcher.LoadAllFromFile(FileName);

    TForm Form(nullptr);
    Form.SetName("frmDemo");
    auto* Value = new TEdit(&Form);
    Value->SetName("edValue");
    Value->SetParent(&Form);
    Value->SetText("0.000");
    Value->SetHint("Value");
    auto* Choice = new TComboBox(&Form);
    Choice->SetName("cmbChoice");
    Choice->SetParent(&Form);
    Choice->SetText("first");
    auto* Lang = new TsiLang(&Form, "frmDemo");
    Lang->SetLangDispatcher(&Dispatcher);
    RegisterFormTexts(Lang, &Form);
    Form.Show();
    Application->ProcessMessages();
    Value->SetText("67.250 MHz");
    Choice->SetText("typed");
    int Changes = 0;
    Value->OnChange = [&](TObject*) { ++Changes; };
    Choice->OnChange = [&](TObject*) { ++Changes; };

    Dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(Value->Hint(), "Wert") << "the hint is a text of the form";
    Dispatcher.SetActiveLanguage(1);
    Lang->SetLangDispatcher(nullptr);
    EXPECT_EQ(Value->Text(), "67.250 MHz");
    EXPECT_EQ(Choice->Text(), "typed");
    EXPECT_EQ(Value->Hint(), "Value");
    EXPECT_EQ(Changes, 0);
}

// The recorded-files window over the screen window's list of recordings: lengths, renaming and
// deleting, with the window's message box answered by the test.
#include "ModuleFixture.h"
#include "controls/SkinDataKinds.h"
#include "core/AppActions.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinListView.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "support/TestRecording.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/WindowMessages.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <cstdlib>

namespace
{
// A length is a time of day: its seconds are cut, not rounded (4.94 s is 00:04).
TEST(FilesWindowTexts, DurationText)
{
    const struct
    {
        double Ms;
        const char* Text;
    } Cases[] = {
        {0, "--"},          {-40, "--"},        {999, "00:00"},        {4940, "00:04"},       {61000, "01:01"},
        {3599000, "59:59"}, {3599999, "59:59"}, {3600000, "01:00:00"}, {5025000, "01:23:45"}, {5025999, "01:23:45"}};
    for (const auto& C : Cases)
        EXPECT_EQ(TfrmFiles::DurationText(C.Ms), C.Text) << C.Ms;
}

TEST(FilesWindowTexts, RenamedCaptionKeepsTheExtension)
{
    const struct
    {
        const char* Old;
        const char* Typed;
        const char* Result;
    } Cases[] = {{"Movie_00001.mpg", "news", "news.mpg"},
                 {"Movie_00001.mpg", "news.MPG", "news.MPG.mpg"},
                 {"Movie_00001.mpg", "news.mpg", "news.mpg"},
                 {"Movie_00001.mpg", "", "Movie_00001.mpg"}};
    for (const auto& C : Cases)
        EXPECT_EQ(TfrmFiles::RenamedCaption(C.Old, C.Typed), C.Result) << C.Typed;
}

// Three recordings in a folder of the test root, the window filled over them, the message box
// answered Yes and its texts kept.
class FilesWindowTest : public screen_windows_test::ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        Folder = Root.Path() + "/records";
        std::filesystem::create_directories(Folder);
        for (const char* Name : {"Movie_00000.mpg", "Movie_00001.mpg", "Movie_00002.mpg"})
        {
            std::ofstream(Folder + "/" + Name) << Name;
            Recorded.AddRecordedFile(Folder + "/" + Name)->SetDuration(1000); // known: nothing to read
        }
        Form = std::make_unique<TfrmFiles>(nullptr, &Recorded);
        Form->MessageDlg = [this](const String& Text, int, TMsgDlgButtons) {
            Shown.push_back(Text);
            return Answer;
        };
        Form->FillList();
    }

    void TearDown() override
    {
        Form.reset();
        ModuleFixture::TearDown();
    }

    TListItem* Item(int Index) { return Form->lvFiles->Items()->Item(Index); }

    // Runs the in-place edit's end with the typed text; the caption the row keeps.
    String Rename(int Index, const String& Typed)
    {
        String S = Typed;
        Form->lvFilesEdited(Form->lvFiles, Item(Index), S);
        return S;
    }

    std::string Folder;
    CRecordedFiles Recorded;
    std::unique_ptr<TfrmFiles> Form;
    std::vector<String> Shown;
    int Answer = mrYes;
};

TEST_F(FilesWindowTest, ListsTheRecordingsWithLengthAndFolder)
{
    // The frame offers only its close button.
    EXPECT_EQ(Form->SkinForm->ButtonCount(), 1);
    EXPECT_NE(Form->SkinForm->FindButton(cmClose), nullptr);
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 3);
    EXPECT_EQ(Item(1)->Caption(), "Movie_00001.mpg");
    EXPECT_EQ(Item(1)->SubItems()->Strings(0), "00:01");
    EXPECT_EQ(Item(1)->SubItems()->Strings(2), Folder);
    EXPECT_NE(Item(1)->SubItems()->Strings(1), "--");
    EXPECT_NE(Recorded.Item(1)->CreationTime, 0);
    EXPECT_EQ(Recorded.Item(1)->Size, 15u);
}

// The creation column shows when the file was made, not when it was last written: a recording
// written on for two hours more still shows its beginning.
TEST_F(FilesWindowTest, CreationIsWhenTheFileWasMadeNotItsLastWrite)
{
    __tagFileInfo* Record = Recorded.Item(1);
    const std::filesystem::path Path = Record->GetFullPath();
    std::filesystem::last_write_time(Path, std::filesystem::last_write_time(Path) + std::chrono::hours(2));
    Record->CreationTime = 0;
    EXPECT_NE(TfrmFiles::CreationText(Record), "--");
    EXPECT_NEAR(Record->CreationTime, static_cast<double>(Now()), 5.0 / (24 * 60)) << "not made about now";
}

TEST_F(FilesWindowTest, RenameMovesTheFileAndNeverReplacesOne)
{
    // "news" becomes news.mpg: the file moves, the record follows.
    EXPECT_EQ(Rename(0, "news"), "news.mpg");
    EXPECT_EQ(Recorded.Item(0)->FileName, "news.mpg");
    EXPECT_TRUE(FileExists(Folder + "/news.mpg"));
    EXPECT_FALSE(FileExists(Folder + "/Movie_00000.mpg"));

    // Onto an existing name: the old name stays everywhere and both files are untouched.
    EXPECT_EQ(Rename(1, "Movie_00002"), "Movie_00001.mpg");
    EXPECT_EQ(Recorded.Item(1)->FileName, "Movie_00001.mpg");
    std::string Content;
    std::ifstream(Folder + "/Movie_00002.mpg") >> Content;
    EXPECT_EQ(Content, "Movie_00002.mpg");
    EXPECT_TRUE(FileExists(Folder + "/Movie_00001.mpg"));

    // A name the file system refuses shows the file-name error and keeps the old name.
    EXPECT_EQ(Rename(2, "what?"), "Movie_00002.mpg");
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].rfind("A file name can not contain", 0), 0u);
    EXPECT_TRUE(Shown.size() == 1 && Recorded.Item(2)->FileName == "Movie_00002.mpg");
}

TEST_F(FilesWindowTest, DeleteRemovesTheFileAndKeepsTheCurrentFileOnItsRecord)
{
    // The last recording is the current file; deleting the first moves its index down.
    ASSERT_EQ(Recorded.CurrentFileIndex, 2);
    Item(0)->SetSelected(true);
    Form->actDeleteExecute(nullptr);
    EXPECT_FALSE(FileExists(Folder + "/Movie_00000.mpg"));
    ASSERT_EQ(Recorded.Count(), 2);
    EXPECT_EQ(Form->Files.size(), 2u);
    EXPECT_EQ(Form->lvFiles->Items()->Count(), 2);
    EXPECT_EQ(Recorded.CurrentFileIndex, 1);
    EXPECT_EQ(Recorded.Item(Recorded.CurrentFileIndex)->FileName, "Movie_00002.mpg");

    // No: the file stays. A file already gone goes from the list without a question.
    Answer = mrNo;
    Item(1)->SetSelected(true);
    Form->actDeleteExecute(nullptr);
    EXPECT_EQ(Recorded.Count(), 2);
    std::filesystem::remove(Folder + "/Movie_00002.mpg");
    Shown.clear();
    Form->actDeleteExecute(nullptr);
    EXPECT_TRUE(Shown.empty());
    ASSERT_EQ(Recorded.Count(), 1);
    EXPECT_EQ(Recorded.CurrentFileIndex, -1); // the current file itself went

    // The last one: Delete All becomes Close.
    Answer = mrYes;
    Item(0)->SetSelected(true);
    Form->actDeleteExecute(nullptr);
    EXPECT_EQ(Recorded.Count(), 0);
    EXPECT_EQ(Form->btnDeleteAll->Caption(), "Close");
    EXPECT_FALSE(Form->actPlay->Enabled());
}

// The length of a real recording is read by the duration thread and kept in the record.
TEST_F(FilesWindowTest, ReadsTheLengthOfARealRecording)
{
    const std::string Path = Folder + "/real.mpg";
    ASSERT_TRUE(testing_support::WriteColourRecording(Path, 176, 144, 2.0, 41, 240, 110));
    const double Ms = Form->ReadDuration(Path);
    EXPECT_NEAR(Ms, 2000, 120);
    EXPECT_EQ(Form->ReadDuration(Folder + "/missing.mpg"), 0);
}
} // namespace

namespace
{
// A recorder program writes its arguments, one a line, into a log beside it.
std::string WriteRecorder(const std::string& Folder, const std::string& Log)
{
    const std::string Recorder = Folder + "/recorder.sh";
    std::ofstream(Recorder) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << Log
                            << ".part\"\nmv \"" << Log << ".part\" \"" << Log << "\"\n";
    std::filesystem::permissions(Recorder, std::filesystem::perms::owner_all);
    return Recorder;
}

std::string ReadWhenWritten(const std::string& Log)
{
    for (int i = 0; i < 1000; ++i)
    {
        std::ifstream In(Log);
        if (In)
            return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        Sleep(5);
    }
    return "<none>";
}

// Edit Video starts the registered editor with the recording as its one argument; without an
// editor it asks about the editor's web page instead. Find target hands the folder to the opener.
TEST_F(FilesWindowTest, EditVideoAndFindTargetStartProgramsWithoutACommandLine)
{
    const std::string Tricky = Folder + "/my show; touch pwned.mpg";
    std::ofstream(Tricky) << "x";
    Recorded.AddRecordedFile(Tricky)->SetDuration(1000);
    Form->FillList();
    Item(3)->SetSelected(true);
    Form->lvFiles->SetSelected(Item(3));

    Answer = mrNo;
    Form->actEditExecute(nullptr);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "QEL Dravel not found.");

    const std::string Log = Root.Path() + "/editor.log";
    QELRegistry(HKEY_LOCAL_MACHINE, TfrmFiles::EditorKey)
        .WriteString(TfrmFiles::EditorValue, WriteRecorder(Root.Path(), Log));
    Form->actEditExecute(nullptr);
    EXPECT_EQ(ReadWhenWritten(Log), Tricky + "\n");
    EXPECT_FALSE(FileExists(Folder + "/pwned"));
    EXPECT_FALSE(FileExists(Root.Path() + "/pwned"));

    const std::string OpenerLog = Root.Path() + "/opener.log";
    setenv("QEL_OPENER", WriteRecorder(Folder, OpenerLog).c_str(), 1);
    Form->actFindTargetExecute(nullptr);
    EXPECT_EQ(ReadWhenWritten(OpenerLog), Folder + "\n");
    unsetenv("QEL_OPENER");
}
} // namespace

namespace
{
// Del while a caption is edited goes to the edit box and deletes no file; outside an edit it runs
// Delete (with its question).
TEST_F(FilesWindowTest, DelDuringAnEditDeletesTextNotTheFile)
{
    Form->Show();
    testing_support::PumpApplication();
    ASSERT_TRUE(Application->OnMessage);
    Item(0)->SetSelected(true);
    Form->lvFiles->SetSelected(Item(0));
    Form->actRenameExecute(nullptr);
    ASSERT_TRUE(Form->lvFiles->IsEditing());

    MSG Key{};
    Key.hwnd = Form->lvFiles->Handle();
    Key.message = WM_KEYDOWN;
    Key.wParam = VK_DELETE;
    bool Handled = false;
    Application->OnMessage(Key, Handled);
    EXPECT_FALSE(Handled);
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(FileExists(Folder + "/Movie_00000.mpg"));

    Item(0)->CancelEdit();
    ASSERT_FALSE(Form->lvFiles->IsEditing());
    Application->OnMessage(Key, Handled);
    EXPECT_TRUE(Handled);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "Are you sure you want to delete this file?");
    EXPECT_FALSE(FileExists(Folder + "/Movie_00000.mpg"));
    Form->Close();
}

// Pressed and let go, with Shift held for the keys that ask for it.
void Type(std::initializer_list<std::pair<UINT, bool>> Keys)
{
    for (const auto& [Key, Shifted] : Keys)
    {
        if (Shifted)
            WinInput::InjectKey(VK_SHIFT, true);
        WinInput::InjectKey(Key, true);
        WinInput::InjectKey(Key, false);
        if (Shifted)
            WinInput::InjectKey(VK_SHIFT, false);
        testing_support::PumpApplication();
    }
}

// F2 and the keys typed into the edit box go through the window's key handler as the user types
// them: a blank stays in the name, on disk and in the list; Esc ends the edit without renaming
// and leaves the window open.
TEST_F(FilesWindowTest, TypedNameKeepsItsBlanksAndEscCancelsTheEdit)
{
    Form->Show();
    // The list is filled again once the window shows; the keys come after that.
    const DWORD Start = GetTickCount();
    while ((Form->StartTimer->Enabled() || !Form->lvFiles->Enabled()) && GetTickCount() - Start < 20000)
    {
        Sleep(1);
        testing_support::PumpApplication();
    }
    ASSERT_TRUE(Form->lvFiles->Enabled());
    SetForegroundWindow(Form->Handle());
    Form->lvFiles->SetFocus();
    Form->lvFiles->SetSelected(Item(0));
    testing_support::PumpApplication();

    Type({{VK_F2, false}});
    ASSERT_TRUE(Form->lvFiles->IsEditing());
    Type({{'A', true},
          {VK_SPACE, false},
          {'B', true},
          {VK_OEM_PERIOD, false},
          {'M', false},
          {'P', false},
          {'G', false},
          {VK_RETURN, false}});
    EXPECT_FALSE(Form->lvFiles->IsEditing());
    EXPECT_EQ(Item(0)->Caption(), "A B.mpg");
    EXPECT_EQ(Recorded.Item(0)->FileName, "A B.mpg");
    EXPECT_TRUE(FileExists(Folder + "/A B.mpg"));
    EXPECT_FALSE(FileExists(Folder + "/Movie_00000.mpg"));
    EXPECT_TRUE(Shown.empty());

    Type({{VK_F2, false}, {'X', false}});
    ASSERT_TRUE(Form->lvFiles->IsEditing());
    Type({{VK_ESCAPE, false}});
    EXPECT_FALSE(Form->lvFiles->IsEditing());
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Item(0)->Caption(), "A B.mpg");
    EXPECT_TRUE(FileExists(Folder + "/A B.mpg"));
    Form->Close();
}
} // namespace

namespace
{
// The actions follow the program's state: a playing file locks the list's changes and its own
// Play; recording or time shift locks Play and Stop.
TEST_F(FilesWindowTest, ActionsFollowThePlayRecordingAndTimeshiftStates)
{
    TAppActions* Actions = Module->Actions;
    Module->PlayInfo.Index = 1;
    const struct
    {
        int State;
        int Row;
        bool Play, Stop, Changes;
    } Cases[] = {{stNone, 1, true, false, true},
                 {stPlaying, 1, false, true, false},
                 {stPlaying, 0, true, false, false},
                 {stRecording, 0, false, false, true},
                 {stTimeshift, 1, false, false, true}};
    for (const auto& C : Cases)
    {
        for (int State : {stPlaying, stRecording, stTimeshift})
            Actions->ExcludeState(static_cast<std::int8_t>(State), false);
        if (C.State != stNone)
            Actions->IncludeState(static_cast<std::int8_t>(C.State));
        Form->lvFiles->SetSelected(Item(C.Row));
        Form->UpdateActions(1);
        EXPECT_EQ(Form->actPlay->Enabled(), C.Play) << C.State << " row " << C.Row;
        EXPECT_EQ(Form->actStopPlay->Enabled(), C.Stop) << C.State << " row " << C.Row;
        EXPECT_EQ(Form->actRename->Enabled(), C.Changes) << C.State;
        EXPECT_EQ(Form->actDelete->Enabled(), C.Changes) << C.State;
        EXPECT_EQ(Form->actDeleteAll->Enabled(), C.Changes) << C.State;
    }
}
} // namespace

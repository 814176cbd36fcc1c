// A new user's long session on the simulated air (one DVB-T tuner), step by step through the
// program's windows: the scan of all networks with four favourites ticked (the scrambled service
// among them); three scheduled recordings (two of the channel on screen, one of another
// multiplex), a viewing task and one whose start has passed, kept in "settings.xml" as soon as the
// scheduler's window closes; three snapshots and the snapshots window; live TV paused, resumed,
// paused and stopped; a favourite renamed; the scrambled service and back; a manual recording
// paused and resumed, then stopped, and Play two seconds later: the recording just made plays
// and the playback ends by itself. The live picture's player and the file player start and stop
// their sound on different threads all along, on the machine's own audio drivers as the program
// runs (not the rig's dummy one): where no sound card answers, every start probes them all.

#include "ScreenProgramRig.h"

#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "core/TMessageTextView.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettings.h"
#include "devices/_tagChannel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinDateEdit.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinMaskEdit.h"
#include "support/ScopedEnv.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomListView.h"
#include "vcl/TInPlaceTextEdit.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TScreen.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "win/WindowPlacement.h"
#include "windows/CTaskList.h"
#include "windows/CVFPlayerWP.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmSchedullerTask.h"
#include "windows/TfrmSchedullerTaskList.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"
#include "windows/__tagSchedullerTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace long_session_live
{
using screen_test::ScreenProgramRig;

// One millisecond as a date-time number.
constexpr double SessionMs = 1.0 / 86400000.0;

bool Has(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

TAppActions* Actions()
{
    return AppDataModule->Actions;
}

// The position of the favourite with this name, -1 without one.
int FavouriteNamed(const String& Name)
{
    for (int I = 0; _tagChannel* Channel = frmFavorites->GetChannelAt(I); ++I)
        if (Channel->name == Name)
            return I;
    return -1;
}

// Live again on a favourite: selected, no selection running.
bool Settled()
{
    return ScreenProgramRig::PumpUntil([] { return !Has(stChannelSelecting) && !Has(stBusy); }, 30000);
}

// A task as the user enters it in the editor.
struct TEnteredTask
{
    const char* Action; // the action list's entry
    const char* Channel;
    double StartInMs; // from when the list opens
    const char* Duration;
};

class LongSessionLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rig.KeepOnlyDevices({"Wavelet T"});
        Rig.Create();
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return Has(stTunerReady) && Has(stVideoPresent); }));
    }

    void TearDown() override { Application->OnIdle = nullptr; }

    // The settings window: the scan of "All Networks", the named services ticked as favourites,
    // OK.
    void ScanAllNetworksAndTick(const std::vector<String>& Names)
    {
        int Found = -1;
        int Ticked = 0;
        TTimer Driver(nullptr);
        Driver.SetInterval(50);
        Driver.SetOnTimer([&](TObject*) {
            if (!frmSettings || !frmSettings->Visible())
                return;
            Driver.SetEnabled(false);
            frmSettings->cmbDTVNetwork->SetItemIndex(0);
            frmSettings->btnStartScan->Click();
            Found = frmSettings->lvChannels->Items()->Count();
            for (int I = 0; I < Found; ++I)
            {
                TListItem* Item = frmSettings->lvChannels->Items()->Item(I);
                for (const String& Name : Names)
                    if (Item->Caption() == Name)
                    {
                        Item->SetChecked(true);
                        frmSettings->ChannelCheckChanged(frmSettings->lvChannels, Item);
                        ++Ticked;
                    }
            }
            frmSettings->btnOK->Click();
        });
        Driver.SetEnabled(true);
        Actions()->ShowSettings(0);
        ASSERT_GT(Found, 4);
        ASSERT_EQ(Ticked, static_cast<int>(Names.size()));
        ScreenProgramRig::RunClock(1000);
        ASSERT_TRUE(Settled());
    }

    // The scheduler's windows: the task list opened from the control panel, each task entered
    // through New Task and the editor (a start already past confirmed) and started, the list closed.
    // The program's clock stands while the windows are driven: their steps wait for the message
    // queue to be empty, which a busy machine's repaints can put off for many seconds, and the
    // starts stay as far ahead of the list's close as they were of its opening.
    void EnterTasks(const std::vector<TEnteredTask>& Tasks)
    {
        Rig.StopClock();
        const double Opened = Now().Val;
        TasksOpened = ScreenProgramRig::Now();
        size_t Next = 0;
        int Step = 0;
        int Idle = 0;
        Application->OnIdle = [&](TObject*, bool& Done) {
            Done = false;
            TfrmSchedullerTask* Editor = nullptr;
            TfrmSchedullerTaskList* List = nullptr;
            for (int I = Screen->FormCount() - 1; I >= 0; --I)
                if (TCustomForm* Form = Screen->Forms(I); Form->Visible())
                {
                    if (auto* Box = dynamic_cast<TFormMessageDlg*>(Form))
                    {
                        BoxTexts.push_back(Box->edMsg()->Text());
                        Box->SetModalResult(mrYes);
                        return;
                    }
                    Editor = Editor ? Editor : dynamic_cast<TfrmSchedullerTask*>(Form);
                    List = List ? List : dynamic_cast<TfrmSchedullerTaskList*>(Form);
                }
            if (Editor && Step == 1)
            {
                const TEnteredTask& T = Tasks[Next];
                const TDateTime Start(Opened + T.StartInMs * SessionMs);
                Step = 2;
                Editor->cmbTaskAction->SetItemIndex(Editor->cmbTaskAction->Items()->IndexOf(T.Action));
                Editor->cmbTaskActionChange(nullptr);
                Editor->cmbChannels->SetItemIndex(Editor->cmbChannels->Items()->IndexOf(T.Channel));
                Editor->txtTaskStartTime->SetText(FormatDateTime("hh:nn:ss", Start));
                Editor->txtTaskStartDate->SetDate(TDateTime(std::floor(Start.Val)));
                Editor->txtDuration->SetText(T.Duration);
                Editor->btnOKClick(nullptr);
            }
            else if (List && !Editor && Step == 0 && Next < Tasks.size())
            {
                Step = 1;
                List->actSchedullerAddTask->Execute();
            }
            else if (List && !Editor && Step == 2)
            {
                Step = 0;
                ++Next;
                List->actSchedullerStartTask->Execute();
            }
            else if (Editor && ++Idle > 500)
                Editor->SetModalResult(mrCancel);
            else if (List && !Editor && (Next == Tasks.size() || ++Idle > 2000))
                List->SetModalResult(mrCancel);
        };
        frmControl->btnSchedulerClick(nullptr);
        Rig.RunClockOn();
        Application->OnIdle = nullptr;
        ASSERT_EQ(Next, Tasks.size());
        ASSERT_EQ(frmControl->taskList.GetCount(), static_cast<int>(Tasks.size()));
    }

    // F7 once the snapshot before is done and the action takes a new one.
    static void PressF7(size_t Expected)
    {
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !Has(stSnapshotTaking); }));
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] {
            Actions()->actTakeSnapshot->Execute();
            return frmSnapshots->Snapshots.size() == Expected;
        }));
    }

    // Selects the favourite as the user does and waits for its picture (none for a scrambled one).
    static bool Watch(int Favourite, bool Picture)
    {
        frmFavorites->GoToChannel(Favourite);
        return ScreenProgramRig::PumpUntil(
            [&] {
                return frmFavorites->GetSelectedIndex() == Favourite && !Has(stChannelSelecting) &&
                       (!Picture || Has(stVideoPresent));
            },
            30000);
    }

    static TaskStatus StatusOf(int Index) { return frmControl->taskList.GetTask(Index)->GetStatus(); }

    ScreenProgramRig Rig;
    // Made after the rig, which sets the dummy driver.
    const testing_support::ScopedEnv Driver{"SDL_AUDIODRIVER", nullptr};
    std::vector<String> BoxTexts;
    unsigned long long TasksOpened = 0; // the test clock when the task list opened
};

TEST_F(LongSessionLive, PlayAfterAManualRecordingAtTheEndOfALongSession)
{
    ScanAllNetworksAndTick({"Spree TV", "Havel TV", "Premium Kino", "Stadt TV"});
    const int Spree = FavouriteNamed("Spree TV");
    const int Stadt = FavouriteNamed("Stadt TV");
    const int Scrambled = FavouriteNamed("Premium Kino");
    ASSERT_GE(Spree, 0);
    ASSERT_GE(Stadt, 0);
    ASSERT_GE(Scrambled, 0);
    ASSERT_TRUE(Watch(Spree, true));

    // Three recordings (two of the channel on screen, one of another multiplex), a viewing task
    // and a task whose start has passed (confirmed in the editor), each started in the list.
    EnterTasks({{"Program recording", "Spree TV", 12000, "00:00:15"},
                {"Program recording", "Spree TV", 37000, "00:00:05"},
                {"Program recording", "Stadt TV", 62000, "00:00:05"},
                {"Viewing reminder", "Havel TV", 87000, "00:01:30"},
                {"Viewing reminder", "Spree TV", -60000, "00:01:30"}});
    {
        // Kept at once, not only at the program's close.
        CTaskList Saved;
        Saved.SetDevice(AppDataModule->DeviceInfo);
        ASSERT_TRUE(Saved.LoadTaskList(AppDataModule->Paths.SettingsPath));
        EXPECT_EQ(Saved.GetCount(), 5);
    }

    // Snapshots while the first recording runs, and the snapshots window. Its start, 12 s after
    // the list opened, is waited for on the program's clock with half a minute more, asked after
    // every message: on a busy machine repaints may keep the queue from being empty for longer
    // than the recording lasts. The recording counts once the tuner records (the Record action
    // sets its state before it asks the tuner); a box the program shows meanwhile (a start that
    // failed) is answered and told.
    Application->OnIdle = [this](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                BoxTexts.push_back(Box->edMsg()->Text());
                Box->SetModalResult(mrOk);
            }
    };
    const auto Recording = [] { return Has(stRecording) && frmScreen->HestanWrapper()->IsRecording(); };
    ScreenProgramRig::PumpEachUntil(
        [&] { return Recording() || ScreenProgramRig::Now() > TasksOpened + 12000 + 30000; }, 1200000);
    ASSERT_TRUE(Recording()) << "first task status " << static_cast<int>(StatusOf(0)) << ", "
                             << static_cast<long long>(ScreenProgramRig::Now() - TasksOpened)
                             << " ms after the list opened; boxes " << ::testing::PrintToString(BoxTexts);
    for (size_t Shot = 1; Shot <= 3; ++Shot)
        PressF7(Shot);
    if (!IsWindowVisible(frmSnapshots->Handle()))
        Actions()->actShowSnapshots->Execute();

    // The scheduled tasks run to their ends; the user watches. Judged on the program's clock: the
    // last is due 87 s after the list opened, given a minute more; the bound in real time only
    // ends a run that hangs (on a busy machine the test clock may run far behind it).
    const auto Ended = [](int Index) {
        const TaskStatus Status = StatusOf(Index);
        return Status != TaskStatus::tsExpect && Status != TaskStatus::tsExecuted;
    };
    const unsigned long long Last = TasksOpened + 87000 + 60000;
    ScreenProgramRig::PumpUntil(
        [&] { return (Ended(0) && Ended(1) && Ended(2) && Ended(3)) || ScreenProgramRig::Now() > Last; }, 1200000);
    for (int I = 0; I < 4; ++I)
        ASSERT_TRUE(Ended(I)) << "task " << I << " status " << static_cast<int>(StatusOf(I)) << ", "
                              << static_cast<long long>(ScreenProgramRig::Now() - TasksOpened)
                              << " ms after the list opened; boxes " << ::testing::PrintToString(BoxTexts);
    Application->OnIdle = nullptr;
    ASSERT_TRUE(Settled());
    const int Scheduled = frmScreen->RecordedFiles()->Count();
    EXPECT_GE(Scheduled, 1);

    // Live TV paused, resumed, paused again and stopped.
    ASSERT_TRUE(Watch(Spree, true));
    Actions()->actPauseExecute(nullptr);
    ASSERT_TRUE(Has(stTimeshift));
    ScreenProgramRig::RunClock(2000);
    Actions()->actPauseExecute(nullptr);
    ASSERT_FALSE(Has(stPaused));
    ScreenProgramRig::RunClock(2000);
    Actions()->actPauseExecute(nullptr);
    ASSERT_TRUE(Has(stPaused));
    ScreenProgramRig::RunClock(1000);
    Actions()->actStopExecute(nullptr);
    ASSERT_FALSE(Has(stTimeshift));

    // A favourite renamed in the favourites window.
    TListItem* Item = frmFavorites->lvChannels->Items()->Item(Stadt);
    Item->SetSelected(true);
    frmFavorites->btnRenameClick(nullptr);
    ASSERT_NE(frmFavorites->lvChannels->EditControl(), nullptr);
    frmFavorites->lvChannels->EditControl()->SetEditText("Stadt");
    frmFavorites->lvChannels->EndEditing(true);
    ScreenProgramRig::RunClock(500);

    // The scrambled service and back.
    ASSERT_TRUE(Watch(Scrambled, false));
    ScreenProgramRig::RunClock(3000);
    ASSERT_TRUE(Watch(Spree, true));

    // A manual recording paused and resumed, then stopped; Play two seconds later.
    ScreenProgramRig::RunClock(1000);
    Actions()->actRecordExecute(nullptr);
    ASSERT_TRUE(Has(stRecording));
    ScreenProgramRig::RunClock(3000);
    Actions()->actPauseExecute(nullptr);
    ASSERT_TRUE(Has(stPaused));
    ScreenProgramRig::RunClock(2000);
    Actions()->actPauseExecute(nullptr);
    ASSERT_FALSE(Has(stPaused));
    ScreenProgramRig::RunClock(3000);
    Actions()->actStopExecute(nullptr);
    ASSERT_FALSE(Has(stRecording));
    ASSERT_EQ(frmScreen->RecordedFiles()->Count(), Scheduled + 1);
    ScreenProgramRig::RunClock(2000);
    std::unique_ptr<CEventsBase> Events(AppDataModule->EventsManager->Subscribe());
    std::vector<int> Kinds;
    Events->OnFilePlayer = [&](std::int32_t Kind, std::int32_t) { Kinds.push_back(Kind); };
    ASSERT_TRUE(Actions()->actPlay->Enabled());
    Actions()->actPlay->Execute();
    EXPECT_TRUE(Has(stPlaying));
    EXPECT_EQ(AppDataModule->PlayInfo.GetIndex(), Scheduled) << "the recording just made";
    // Asked after every message: while the file plays, its repaints may keep the queue from
    // being empty.
    double Position = -1;
    EXPECT_TRUE(ScreenProgramRig::PumpEachUntil(
        [&] { return (Position = frmScreen->GetFilePlayPosition()) > 1000 || !Has(stPlaying); }, 30000));
    EXPECT_GT(Position, 1000) << "player events " << ::testing::PrintToString(Kinds);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !Has(stPlaying); }, 60000));
    AppDataModule->EventsManager->Unsubscribe(Events.get());
    EXPECT_EQ(Kinds, (std::vector<int>{ekPlayStarted, ekPlayStopped}));
    EXPECT_EQ(frmScreen->FilePlayer, nullptr);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return Has(stVideoPresent); }, 20000)) << "live again";
    // The one box of the session: the start already passed, confirmed.
    for (const String& Text : BoxTexts)
        EXPECT_EQ(Text, "Start date or time is expired. Continue away?");
}
} // namespace long_session_live

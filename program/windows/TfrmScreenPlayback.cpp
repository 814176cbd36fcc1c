// The screen window's playback of the recordings made since the program started: the file player
// panel over the picture, the choice of the file to play, the step to the next file at the end of
// each one, pause, resume, seek and stop, each change reported on the event bus as evFilePlayer
// and kept in the data module's play record.

#include "windows/TfrmScreen.h"

#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "utils/QELUTILSText.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TPanel.h"
#include "vcl/TTimer.h"
#include "windows/CVFPlayerWP.h"
#include "windows/TInfoPanel.h"

#include <algorithm>

namespace
{
// The codes of PlayFile and PlayAdjacentFile.
constexpr int PlayLastFile = -253;
constexpr int PlayCurrentFile = -252;
constexpr int PlayPreviousFile = -251;
constexpr int PlayNextFileCode = -250;
// How long the playback hint stays, in ms.
constexpr unsigned PlayHintMs = 10000;
// Message box type "information".
constexpr int PlayMessageInformation = 2;

void FirePlayerEvent(TAppEventKind Kind)
{
    if (AppDataModule && AppDataModule->EventsManager)
        AppDataModule->EventsManager->FireEvent(evFilePlayer, Kind, 0);
}

__tagPlayInfo* PlayRecord()
{
    return AppDataModule ? &AppDataModule->PlayInfo : nullptr;
}
} // namespace

void TfrmScreen::CreateFilePlayer()
{
    if (FilePlayer)
        return;
    FilePlayer = new CVFPlayerWP(this);
    FilePlayer->SetParent(CapturePanel);
    FilePlayer->SetAlign(alClient);
    FilePlayer->SetSizeMode(-1);
    FilePlayer->SetOnPlayStop(Bind(this, &TfrmScreen::PlayNextFile));
    FilePlayer->SetOnDblClick(Bind(this, &TfrmScreen::dxCaptureLButtonDblClk));
    FilePlayer->SetOnLButtonDown(Bind(this, &TfrmScreen::dxCaptureLButtonDown));
    FilePlayer->SetOnRButtonUp(Bind(this, &TfrmScreen::dxCaptureRButtonUp));
    // The player starts with the live sound's state; the live sound is quiet while it exists.
    FilePlayer->SetMute(FHestanWrapper->IsMuted());
    FilePlayer->SetVolume(FHestanWrapper->GetVolume());
    FHestanWrapper->SetMute(true);
}

void TfrmScreen::DestroyFilePlayer()
{
    if (!FilePlayer)
        return;
    CVFPlayerWP* Player = FilePlayer;
    FilePlayer = nullptr;
    Player->Stop();
    Player->CloseFile();
    Player->SetOnPlayStop(nullptr);
    Player->SetOnDblClick(nullptr);
    Player->SetOnLButtonDown(nullptr);
    Player->SetOnRButtonUp(nullptr);
    FHestanWrapper->SetMute(Player->GetMute());
    delete Player;
}

void TfrmScreen::PlayFile(int IndexOrCode, int Mode)
{
    __tagPlayInfo* Record = PlayRecord();
    if (Record)
        Record->Reset();
    FilesToPlay = Mode;
    const int Count = FRecordedFiles->Count();
    if (Count > 0 && Mode != 0)
    {
        int Index = 0;
        if (IndexOrCode == PlayLastFile)
            Index = Count - 1;
        else if (IndexOrCode == PlayCurrentFile)
            Index = FRecordedFiles->CurrentFileIndex >= 0 && FRecordedFiles->CurrentFileIndex < Count
                        ? FRecordedFiles->CurrentFileIndex
                        : 0;
        else if (IndexOrCode > 0 && IndexOrCode < Count)
            Index = IndexOrCode;
        FRecordedFiles->CurrentFileIndex = Index;
        __tagFileInfo* File = FRecordedFiles->Item(Index);
        CreateFilePlayer();
        // A file that does not play is reported here and the playback stops; it does not go on
        // with the next file first.
        if (OpenAndPlayFile(File->GetFullPath(), false))
        {
            if (Record)
            {
                File->SetDuration(Record->Duration());
                if (Record->HasState(__tagPlayInfo::Running))
                {
                    FirePlayerEvent(ekPlayStarted);
                    InfoPanel->BringToFront();
                    ShowInfoMessage(4, Text("sOnPlayStart"), PlayHintMs, "");
                }
            }
            return;
        }
        ShowMessageDlg(QELUTILS::FormatString(Text("msgPlayError1"), File->FileName, "", ""), PlayMessageInformation,
                       TMsgDlgButtons() << mbOK);
    }
    ActionTimer->Tag = atagStop;
    ActionTimer->SetEnabled(true);
}

bool TfrmScreen::OpenAndPlayFile(const String& Path, bool NextOnFailure)
{
    if (!FilePlayer)
        return false;
    __tagPlayInfo* Record = PlayRecord();
    if (FileExists(Path) && FilePlayer->OpenFile(Path))
    {
        if (Record)
        {
            Record->SetState(__tagPlayInfo::Opened);
            Record->SetDuration(FilePlayer->GetDuration());
        }
        FilePlayer->Play();
    }
    if (!FilePlayer->IsPlaying)
    {
        if (NextOnFailure)
            PlayNextFile();
        return false;
    }
    if (Record)
    {
        Record->SetIndex(FRecordedFiles->CurrentFileIndex);
        Record->SetFullPath(Path);
        Record->SetState(__tagPlayInfo::Running);
    }
    return true;
}

void TfrmScreen::PlayNextFile(TObject*)
{
    __tagPlayInfo* Record = PlayRecord();
    if (FilePlayer)
    {
        FilePlayer->Stop();
        FilePlayer->CloseFile();
        if (Record)
            Record->SetState(__tagPlayInfo::Ended);
    }
    const int Count = FRecordedFiles->Count();
    FRecordedFiles->CurrentFileIndex = std::min(FRecordedFiles->CurrentFileIndex + 1, Count);
    if (FilesToPlay > 0)
        --FilesToPlay;
    if (FRecordedFiles->CurrentFileIndex < Count && FilesToPlay != 0)
    {
        __tagFileInfo* File = FRecordedFiles->Item(FRecordedFiles->CurrentFileIndex);
        // A file that does not play has already gone on with the ones after it.
        if (OpenAndPlayFile(File->GetFullPath()))
        {
            if (Record)
                File->SetDuration(Record->Duration());
            FirePlayerEvent(ekPlayNextFile);
        }
        return;
    }
    ActionTimer->Tag = atagStop;
    ActionTimer->SetEnabled(true);
}

void TfrmScreen::PlayAdjacentFile(int Code)
{
    if (!AppDataModule || !AppDataModule->Actions->HasState(stPlaying))
        return;
    if (Code == PlayPreviousFile)
    {
        if (FRecordedFiles->CurrentFileIndex < 1)
            return;
        // PlayNextFile moves one on from two back.
        FRecordedFiles->CurrentFileIndex -= 2;
        PlayNextFile();
    }
    else if (Code == PlayNextFileCode)
    {
        if (FRecordedFiles->CurrentFileIndex + 1 < FRecordedFiles->Count())
            PlayNextFile();
    }
}

void TfrmScreen::StopFilePlayback()
{
    if (__tagPlayInfo* Record = PlayRecord())
        Record->Reset();
    DestroyFilePlayer();
    // What the live picture's page was told meanwhile (a channel tuned, no video) shows now.
    ShowHeldMessagePage();
    FirePlayerEvent(ekPlayStopped);
    ResetInfoPanel();
}

void TfrmScreen::PauseFilePlayback(bool Notify)
{
    if (!FilePlayer || !FilePlayer->IsPlaying)
        return;
    // The user's pause is recorded before the wait for the player, which handles the messages
    // that come in: a seek made meanwhile leaves the file paused.
    __tagPlayInfo* Record = Notify ? PlayRecord() : nullptr;
    if (Record)
        Record->SetState(__tagPlayInfo::Paused);
    FilePlayer->Pause();
    if (Notify)
        FirePlayerEvent(ekPlayPaused);
}

void TfrmScreen::ResumeFilePlayback(int Index)
{
    if (!FilePlayer || !FilePlayer->IsFileOpen || FilePlayer->IsPlaying)
        return;
    if (Index >= 0)
        FilesToPlay = Index;
    if (__tagPlayInfo* Record = PlayRecord())
        Record->SetState(__tagPlayInfo::Running);
    FirePlayerEvent(ekPlayResumed);
    FilePlayer->Play();
}

void TfrmScreen::SeekFilePlayback(double PositionMs)
{
    if (FilePlayer && FilePlayer->IsFileOpen)
        FilePlayer->Seek(PositionMs);
}

double TfrmScreen::GetFilePlayPosition()
{
    return FilePlayer && FilePlayer->IsFileOpen ? FilePlayer->GetPosition() : -1;
}

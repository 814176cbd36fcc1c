/*
 * Lets a test steer code that works through TAppWindows and TAppTuner, then see what that code
 * asked for. The tuner's answers are worked out at the time of the call from the fields the test
 * has set, through Current(). Some window calls are noted in Calls in the order they came and
 * error texts go to Errors, while the other actions leave no trace. A volume bar change runs the
 * installed handler before SetVolumeBarValue returns.
 */
#pragma once
// Windows and a tuner for tests of the data module without the real windows: every action target
// does nothing; the file player, the volume bar, the favourites' signal and the tuner list are
// plain fields a test sets and reads.

#include "core/AppTuner.h"
#include "core/AppWindows.h"
#include "vcl/TObject.h"

#include <utility>
#include <vector>

class TFakeTuner : public TAppTuner
{
public:
    struct Entry
    {
        String Name;
        int TypeWord; // tunerType in bits 0-7, subtype in bits 8-15
    };

    int TunerType() override { return Current() ? Current()->TypeWord & 0xFF : 0; }
    String TunerName() override { return Current() ? Current()->Name : String(); }
    int TunerCount() override { return static_cast<int>(Tuners.size()); }
    int GetTunerNum() override { return Num; }
    void SetTunerNum(int Index) override
    {
        // Counts refused selections too: with two tuners and Num 0, SetTunerNum(5) leaves Num at 0
        // and still raises the count.
        ++Selections;
        if (Index >= 0 && Index < TunerCount())
            Num = Index;
    }
    // Current() needs no null check here: TunerType() gives 0 when no entry is selected, so a type
    // of 1 proves there is one. TypeWord 0x0301 gives tuner type 1 and device type 3; when not
    // started, or for another tuner type, the answer is -1.
    int AnalogDeviceType() override { return Started && TunerType() == 1 ? (Current()->TypeWord >> 8) & 0xFF : -1; }
    int DigitalTVType() override { return Started && TunerType() == 2 ? (Current()->TypeWord >> 8) & 0xFF : -1; }
    int CurrentTypeWord() override { return Current() ? Current()->TypeWord : 0; }
    bool IsMuted() override { return Muted; }
    int GetVolume() override { return Volume; }

    std::vector<Entry> Tuners;
    int Num = -1;
    bool Started = true;
    bool Muted = false;
    int Volume = 0;
    int Selections = 0;

private:
    // Points into Tuners, so the pointer must not be kept across a change to that vector. The
    // range is checked here again because a test can set Num directly or shrink the list.
    const Entry* Current() const
    {
        return Num >= 0 && Num < static_cast<int>(Tuners.size()) ? &Tuners[static_cast<std::size_t>(Num)] : nullptr;
    }
};

class TFakeAppWindows : public TAppWindows
{
public:
    TControlPanelParts ControlPanelParts() override { return {}; }
    TScreenWindowParts ScreenWindowParts() override { return {}; }
    double GetFilePlayPosition() override { return PlayPosition; }
    void SeekFilePlayback(double PositionMs) override { Calls.emplace_back("seek", PositionMs); }
    void StartReadFormatThread() override { Calls.emplace_back("format", 0); }
    // RealTuner wins even when HasTuner is false; a null tuner takes both a null RealTuner and a
    // cleared HasTuner.
    TAppTuner* Tuner() override { return RealTuner ? RealTuner : HasTuner ? &FakeTuner : nullptr; }
    void SetControlMute(bool Mute) override { Calls.emplace_back("mute", Mute ? 1 : 0); }
    TObject* VolumeBar() override { return &Bar; }
    int VolumeBarValue() override { return BarValue; }
    void SetVolumeBarValue(int Value) override
    {
        // As the bar does: a changed value fires the change handler.
        if (Value == BarValue)
            return;
        // Stored before the handler runs, so a handler that reads VolumeBarValue() sees the new
        // value, and one that sets the same value again stops at the check above instead of
        // recursing.
        BarValue = Value;
        if (BarHandler)
            BarHandler(&Bar);
    }
    // Hands back the handler it replaces, so a caller can install an empty one, move the bar
    // without a notification and then restore the old one.
    TNotifyEvent ExchangeVolumeBarHandler(TNotifyEvent Handler) override { return std::exchange(BarHandler, Handler); }
    std::uint32_t GetRecordStartTick() override { return 0; }
    std::uint32_t GetPauseStartTick() override { return 0; }
    CChannelList* GetChannelList() override { return nullptr; }
    _tagChannel* GetItemChannel(int) override { return nullptr; }
    bool GetDigitalSignal(int& Quality, int& Strength) override
    {
        // Both numbers are filled in even without a signal, so the return value alone tells
        // whether they count.
        Quality = 61;
        Strength = 72;
        return HasSignal;
    }

    TCustomForm* PanelForm(TAppPanel) override { return nullptr; }
    void ToggleFullScreen() override {}
    void SwitchCompactView() override {}
    void PlayFile(int, int) override {}
    void PlayAdjacentFile(int) override {}
    void StopFilePlayback() override {}
    void PauseFilePlayback(bool Notify) override { Calls.emplace_back("pause", Notify ? 1 : 0); }
    void ResumeFilePlayback(int Index) override { Calls.emplace_back("resume", Index); }
    void ResetInfoPanel() override {}
    void SetScreenBarPauseSkin(const String&) override {}
    void ToggleMute() override {}
    void StartRecord() override {}
    void StopRecord() override {}
    void PauseRecord() override {}
    void StartTimeshift(bool) override {}
    void PauseTimeshift() override {}
    void StopTimeshift() override {}
    void ShowFiles() override {}
    void ShowScheduler() override {}
    void SetPauseButtonSkin(const String&) override {}
    bool GoToChannel(int) override { return false; }
    void SaveChannels() override {}
    void FillList(bool, bool) override {}
    void StartSurfing() override {}
    void StopSurfing() override {}
    void TakeSnapshot() override {}
    void TellSnapshotNotTaken(const String&) override {}
    bool IsTunerStarted() override { return FakeTuner.Started; }
    int RunSettingsDialog(int) override { return 0; }
    void TakeSettingsChannels() override {}
    void FreeSettingsDialog() override {}
    bool ReadFirstStart() override { return false; }
    void WriteFirstStart(bool) override {}
    bool ConfirmYesNo(const String&) override { return false; }
    void ShowError(const String& Text) override { Errors.push_back(Text); }
    void SaveLayout() override {}
    void CloseMainForm() override {}
    void MinimizeApplication() override {}

    TFakeTuner FakeTuner;
    bool HasTuner = true;
    // A tuner of the test's own (over real components) in place of the fake one; not owned.
    TAppTuner* RealTuner = nullptr;
    bool HasSignal = true;
    double PlayPosition = 0;
    TObject Bar;
    int BarValue = 0;
    TNotifyEvent BarHandler;
    // What reached the windows, with its argument.
    std::vector<std::pair<String, double>> Calls;
    // The texts of the error boxes shown.
    std::vector<String> Errors;
};

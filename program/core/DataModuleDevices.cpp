// The data module's work on the running tuner: device settings after a tuner start and at
// shut-down, the report of a settings file that cannot be read or saved, tuner-list changes,
// volume, signal, and the forwarders to the windows.

#include "core/DataModule.h"

#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/AppTuner.h"
#include "core/CEventsManager.h"
#include "core/CXmlDeviceSettings.h"
#include "core/QELRegistry.h"
#include "core/TSoundData.h"
#include "core/__NodeInfo.h"
#include "utils/QELUTILSText.h"
#include "vcl/Exception.h"
#include "win/DebugOutput.h"
#include "win/SystemPaths.h"

#include <algorithm>

namespace
{
constexpr int AnalogSubtypeSeparateAudio = 4;
constexpr int ChannelDelayAnalog = 1000;
constexpr int ChannelDelayDigital = 5000;
constexpr long MaxChannelDelay = 3600000;

int Subtype(int TypeWord)
{
    return (TypeWord >> 8) & 0xFF;
}

// An element of the tuner's `device` element (by name) in the settings file; the default when
// anything is missing.
long ReadDeviceNumber(const String& SettingsPath, const String& DeviceName, const char* Key, long Default)
{
    xml::__NodeInfo<long> Info;
    Info.FileName = SettingsPath;
    Info.AddStep("settings", "");
    Info.AddStep("device", DeviceName);
    Info.Key = Key;
    Info.Value = Default;
    return Info.Read();
}
} // namespace

void TAppDataModule::LoadDeviceSettings()
{
    // A user's hive that cannot be read leaves the program on its defaults: told like a settings
    // file that cannot be read (the hive too is left as it is, and nothing is saved into it). One
    // found damaged (by the first read, at the module's making) was moved aside and started empty:
    // every setting in it went back to its default, which is told in the same box.
    if (UserSettings)
    {
        if (const String Problem = UserSettings->ReadProblem(); !Problem.empty())
            ReportFileProblem(TFileProblem::Unreadable, Problem);
        if (const String SetAside = UserSettings->SetAsideProblem(); !SetAside.empty())
            ReportFileProblem(TFileProblem::UserSettingsSetAside, SetAside);
    }
    TSoundData Sound;
    std::vector<std::uint8_t> Bytes;
    if (UserSettings && UserSettings->ReadBinary("SoundData", Bytes))
        Sound = TSoundData::Read(Bytes);
    if (WindowTargets)
        WindowTargets->SetControlMute(Sound.Muted);
    SetVolume(Sound.Volume);

    TAppTuner* Tuner = WindowTargets ? WindowTargets->Tuner() : nullptr;
    if (!Tuner)
        return;
    DeviceInfo.Type = Tuner->TunerType();
    DeviceInfo.TypeWord = DeviceInfo.Type;
    DeviceInfo.Name = Tuner->TunerName();
    DeviceInfo.Number = Tuner->GetTunerNum();

    int Delay = ChannelDelayAnalog;
    if (DeviceInfo.Type == 1)
    {
        const int DeviceType = Tuner->AnalogDeviceType();
        if (DeviceType >= 0)
        {
            DeviceInfo.TypeWord |= (DeviceType & 0xFF) << 8;
            if (DeviceType == AnalogSubtypeSeparateAudio)
            {
                DeviceInfo.AudioDevice = static_cast<int>(
                    ReadDeviceNumber(Paths.SettingsPath, DeviceInfo.Name, "audiodevicenum", -1));
                DeviceInfo.AudioInput = static_cast<int>(
                    ReadDeviceNumber(Paths.SettingsPath, DeviceInfo.Name, "audiodeviceinputnum", -1));
            }
        }
    }
    else if (DeviceInfo.Type == 2)
    {
        const int Standard = Tuner->DigitalTVType();
        if (Standard >= 0)
            DeviceInfo.TypeWord |= (Standard & 0xFF) << 8;
        Delay = ChannelDelayDigital;
    }
    // The waits add their own time to the delay: one beyond an hour, or below 0, is the default.
    const long Read = ReadDeviceNumber(Paths.SettingsPath, DeviceInfo.Name, "tunechanneldelay", Delay);
    TuneChannelDelay = Read >= 0 && Read <= MaxChannelDelay ? static_cast<std::int32_t>(Read) : Delay;

    try
    {
        CXmlDeviceSettings Settings;
        Settings.Open(Paths.SettingsPath);
        Settings.SelectDevice(DeviceInfo.Name, DeviceInfo.TypeWord);
        // No device element (-1) keeps the surf mode held so far.
        const int Surf = Settings.GetSurfMode();
        if (Surf >= 0)
            SurfMode = static_cast<std::uint8_t>(Surf);
        if (Subtype(DeviceInfo.TypeWord) == AnalogSubtypeSeparateAudio)
        {
            DeviceInfo.AudioDevice = Settings.GetAudioDevice();
            DeviceInfo.AudioInput = Settings.GetAudioInput();
        }
    }
    catch (const Exception& E)
    {
        ReportFileProblem(TFileProblem::Unreadable, E.Message());
    }
}

void TAppDataModule::SaveDeviceSettings()
{
    TAppTuner* Tuner = WindowTargets ? WindowTargets->Tuner() : nullptr;
    if (Tuner && UserSettings)
    {
        TSoundData Sound;
        Sound.Muted = Tuner->IsMuted();
        Sound.Volume = Tuner->GetVolume();
        // The key is created when missing (a fresh profile), as for the layout values.
        SaveUserValue([&] { return UserSettings->WriteBinary("SoundData", Sound.Write()); }, true);
    }
    try
    {
        CXmlDeviceSettings Settings;
        Settings.Open(Paths.SettingsPath);
        Settings.SelectDevice(DeviceInfo.Name, DeviceInfo.TypeWord);
        Settings.SetSurfMode(SurfMode);
        if (Subtype(DeviceInfo.TypeWord) == AnalogSubtypeSeparateAudio)
        {
            Settings.SetAudioDevice(DeviceInfo.AudioDevice);
            Settings.SetAudioInput(DeviceInfo.AudioInput);
        }
        Settings.Save();
    }
    catch (const Exception& E)
    {
        ReportFileProblem(TFileProblem::SettingsNotSaved, E.Message());
    }
}

String TAppDataModule::FileProblemText(TFileProblem Problem, const String& Reason) const
{
    String Message;
    switch (Problem)
    {
    case TFileProblem::Unreadable:
        Message = Text("msgFileUnreadable",
                       "This file cannot be read. It was left as it is, and nothing will be saved into it:\n%1");
        break;
    case TFileProblem::FavouritesNotSaved:
        Message = Text("msgFavoritesNotSaved", "The favourite channels could not be saved:\n%1");
        break;
    case TFileProblem::SettingsNotSaved:
        Message = Text("msgSettingsNotSaved", "The tuner settings and scheduler tasks could not be saved:\n%1");
        break;
    case TFileProblem::UserSettingsNotSaved:
        Message = Text("msgUserSettingsNotSaved", "The sound, window and folder settings could not be saved:\n%1");
        break;
    case TFileProblem::UserSettingsSetAside:
        Message = Text("msgUserSettingsSetAside", "The file of the sound, window, folder and tuner settings was "
                                                  "damaged and has been set aside. These settings are back at "
                                                  "their defaults:\n%1");
        break;
    }
    return QELUTILS::FormatString(Message, Reason, "", "");
}

void TAppDataModule::SaveUserValue(const std::function<bool()>& Write, bool Tell)
{
    if (Write())
        return;
    // A hive that cannot be read is never written into: why it cannot be read is the reason (told
    // at the tuner start when it was read then).
    String Reason = UserSettings->ReadProblem();
    if (Reason.empty())
        Reason = UserSettings->WriteProblem();
    if (Reason.empty())
        Reason = "Cannot write file \"" + SystemPaths::UserHiveFile() + "\".";
    TellFileProblem(TFileProblem::UserSettingsNotSaved, Reason, Tell);
}

void TAppDataModule::ReportFileProblem(TFileProblem Problem, const String& Reason)
{
    TellFileProblem(Problem, Reason, true);
}

void TAppDataModule::TellFileProblem(TFileProblem Problem, const String& Reason, bool Box)
{
    // A file that could not be read was never written over: that it is not saved either, for the
    // same reason, is nothing new.
    if (Problem != TFileProblem::Unreadable && FReportedFileProblems.count({TFileProblem::Unreadable, Reason}) != 0)
        return;
    if (!FReportedFileProblems.insert({Problem, Reason}).second)
        return;
    const String Message = FileProblemText(Problem, Reason);
    String Line = Message;
    std::replace(Line.begin(), Line.end(), '\n', ' ');
    WriteLog(Line);
    WriteErrorLine(Line.c_str());
    if (Box && WindowTargets)
        WindowTargets->ShowError(Message);
}

void TAppDataModule::DeviceListChanged()
{
    TAppTuner* Tuner = WindowTargets ? WindowTargets->Tuner() : nullptr;
    if (Tuner)
    {
        if (Tuner->TunerName() != DeviceInfo.Name || Tuner->CurrentTypeWord() != DeviceInfo.TypeWord)
        {
            // The tuner is sought by name and type word (two tuners may share a name); an empty
            // name matches nothing. The control is left on the tuner found, or on the one it was
            // on when there is none.
            const int Before = Tuner->GetTunerNum();
            int Found = -1;
            if (!DeviceInfo.Name.empty())
                for (int i = 0; i < Tuner->TunerCount(); ++i)
                {
                    Tuner->SetTunerNum(i);
                    if (Tuner->TunerName() == DeviceInfo.Name && Tuner->CurrentTypeWord() == DeviceInfo.TypeWord)
                        Found = i;
                }
            DeviceInfo.Number = Found;
            const int Current = Found >= 0 ? Found : Before;
            if (Tuner->GetTunerNum() != Current)
                Tuner->SetTunerNum(Current);
        }
        else
            DeviceInfo.Number = Tuner->GetTunerNum();
    }
    if (WindowTargets)
        WindowTargets->StartReadFormatThread();
    if (EventsManager)
        EventsManager->FireEvent(evDeviceListChanged, 0, 0);
}

void TAppDataModule::SetVolume(int Volume)
{
    TObject* Bar = WindowTargets ? WindowTargets->VolumeBar() : nullptr;
    if (!Bar)
        return;
    const TNotifyEvent Handler = WindowTargets->ExchangeVolumeBarHandler(TNotifyEvent());
    if (Volume != WindowTargets->VolumeBarValue())
        WindowTargets->SetVolumeBarValue(Volume);
    if (Handler)
        Handler(Bar);
    WindowTargets->ExchangeVolumeBarHandler(Handler);
}

void TAppDataModule::GetSignalInfo(int& Quality, int& Strength)
{
    Quality = 0;
    Strength = 0;
    if (!Actions || !Actions->HasState(stTunerReady) || !WindowTargets)
        return;
    if (!WindowTargets->GetDigitalSignal(Quality, Strength))
    {
        Quality = 0;
        Strength = 0;
    }
}

CChannelList* TAppDataModule::GetChannelList()
{
    return WindowTargets ? WindowTargets->GetChannelList() : nullptr;
}

_tagChannel* TAppDataModule::GetCurrentChannel()
{
    return WindowTargets ? WindowTargets->GetItemChannel(-252) : nullptr;
}

std::uint32_t TAppDataModule::GetRecordStartTick()
{
    return WindowTargets ? WindowTargets->GetRecordStartTick() : 0;
}

std::uint32_t TAppDataModule::GetPauseStartTick()
{
    return WindowTargets ? WindowTargets->GetPauseStartTick() : 0;
}

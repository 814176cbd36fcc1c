// Feeds arbitrary bytes to the readers of the program's channel files ("settings.xml" and
// "favorites.xml", one format), as a file's contents: for each of the simulated tuners (analog and
// the four digital standards) that the file names, the channel list, the favourites list, the
// scheduler's tasks, the device values and the numbers read by path, each read by name as the
// windows read them. Every channel and task read is shown as the windows show it; a list that read
// something is saved into the file as the program saves at close and read again, and must read
// back as it was. A file that cannot be read must say why.
#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "core/CXmlDeviceSettings.h"
#include "core/__NodeInfo.h"
#include "devices/CChannelList.h"
#include "devices/_tagTVChannel.h"
#include "vcl/EXMLDocError.h"
#include "win/FakeClock.h"
#include "windows/CTaskList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
struct Tuner
{
    const char* Name;
    std::uint32_t TypeWord; // low byte 1 analog (subtype above), 2 digital (standard above)
};

// The simulated devices, as the program names them in the files.
const Tuner Tuners[] = {
    {"Vexo Encorder 250 MPEG Capture", 0x0101},
    {"Compro VideoMate Live Source", 0x0401},
    {"Orbelle BDA DVBS Tuner", 0x0202},
    {"Digital TV Tuner", 0x0302},
    {"Digital TV Tuner", 0x0402},
    {"Skyhollow ATSC Tuner", 0x0102},
};

// What the windows show of each channel, and the list's own lookups.
void ShowChannels(CChannelList& List)
{
    std::uint32_t Uid = 0;
    int Count = 0;
    for (int G = 0; G < List.GroupCount(); ++G)
        List.GetGroupInfo(G, Uid, Count);
    List.SelectAllGroups();
    for (int I = 0; I < List.Count(); ++I)
    {
        const _tagChannel* Channel = List.GetChannel(I);
        fuzz::Check(Channel && List.IndexOf(Channel) >= 0, "every channel of the list is found in it");
        if (auto* Analog = dynamic_cast<const _tagTVChannel*>(Channel))
            Analog->FrequencyText();
    }
}

void CheckChannels(const Tuner& Device, const std::string& Path, bool Favourites)
{
    CChannelList List;
    List.SetDevice(Device.Name, Device.TypeWord);
    List.FavouriteOnLoad = Favourites;
    List.WriteIndexes = Favourites;
    if (!List.LoadFromFile(Path))
    {
        fuzz::Check(!List.LastError().empty(), "a channel file that cannot be read says why");
        return;
    }
    ShowChannels(List);
    if (List.Count() == 0)
        return;
    fuzz::Check(List.SaveToFile(Path), "channels read from a file are saved into it");
    CChannelList Again;
    Again.SetDevice(Device.Name, Device.TypeWord);
    fuzz::Check(Again.LoadFromFile(Path), "saved channels read back");
    Again.SelectAllGroups();
    fuzz::Check(Again.Count() == List.Count(), "saved channels read back, all of them");
    for (int I = 0; I < List.Count(); ++I)
        fuzz::Check(List.GetChannel(I)->Matches(Again.GetChannel(I)) &&
                        List.GetChannel(I)->name == Again.GetChannel(I)->name,
                    "saved channels read back as they were");
}

void CheckTasks(const Tuner& Device, const std::string& Path)
{
    CTaskList Tasks;
    Tasks.SetDevice(Device.Name, static_cast<std::int32_t>(Device.TypeWord));
    if (!Tasks.LoadTaskList(Path))
        return;
    // The task list window's columns and the scheduler's checks.
    for (int I = 0; I < Tasks.GetCount(); ++I)
    {
        __tagSchedullerTask* Task = Tasks.GetTask(I);
        Task->GetStatus();
        Task->GetStartText();
        Task->GetDurationText();
        Tasks.FindTaskConflict(I);
    }
    fuzz::Check(Tasks.SaveTaskList(Path), "tasks read from a file are saved into it");
    CTaskList Again;
    Again.SetDevice(Device.Name, static_cast<std::int32_t>(Device.TypeWord));
    fuzz::Check(Again.LoadTaskList(Path) && Again.GetCount() == Tasks.GetCount(), "saved tasks read back, all of them");
    for (int I = 0; I < Tasks.GetCount(); ++I)
    {
        const __tagSchedullerTask* Was = Tasks.GetTask(I);
        const __tagSchedullerTask* Is = Again.GetTask(I);
        fuzz::Check(Was->name == Is->name && Was->channel == Is->channel && Was->action == Is->action &&
                        Was->duration == Is->duration,
                    "saved tasks read back as they were");
    }
}

void CheckDeviceValues(const Tuner& Device, const std::string& Path)
{
    for (const char* Key : {"tunechanneldelay", "audiodevicenum", "audiodeviceinputnum"})
    {
        xml::__NodeInfo<long> Info;
        Info.FileName = Path;
        Info.AddStep("settings", "");
        Info.AddStep("device", Device.Name);
        Info.Key = Key;
        Info.Value = -1;
        Info.Read();
    }
    CXmlDeviceSettings Settings;
    try
    {
        Settings.Open(Path);
    }
    catch (const EXMLDocError&)
    {
        return;
    }
    Settings.SelectDevice(Device.Name, static_cast<int>(Device.TypeWord));
    Settings.SetSurfMode(Settings.GetSurfMode());
    Settings.SetAudioDevice(Settings.GetAudioDevice());
    Settings.SetAudioInput(Settings.GetAudioInput());
    Settings.Save();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    // Task states follow the clock: a fixed one keeps every run of an input alike.
    static WinKernel::FakeClock Clock;
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    for (const Tuner& Device : Tuners)
    {
        // A tuner the file does not name reads nothing: it is left out, for speed.
        if (Text.find(Device.Name) == std::string_view::npos)
            continue;
        for (const bool Favourites : {false, true})
            CheckChannels(Device, fuzz::WriteScratchFile("settings.xml", Data, Size), Favourites);
        CheckTasks(Device, fuzz::WriteScratchFile("settings.xml", Data, Size));
        CheckDeviceValues(Device, fuzz::WriteScratchFile("settings.xml", Data, Size));
    }
    return 0;
}

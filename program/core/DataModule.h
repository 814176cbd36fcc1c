#pragma once
// The application data module: the one object every window reaches through AppDataModule. It
// holds the skins, the image lists, the settings stores, the folders, the records of the current
// tuner, the played file and the live format, the event bus, the log and the last-error record,
// and the help viewer. Its constructor decides whether the program may start at all (CanStart);
// it is created before every window and destroyed after them. It reaches the windows only through
// the TAppWindows it is given (null: no windows, as in tests of the core alone).
//
// Registry values it keeps under the program key:
//   user:    "RecordPath", "SnapshotsPath", "TimeshiftPath" (folders, written back at exit),
//            "TimeshiftMaxTime" (seconds, 1800), "StartDefaultTuner" (bit 0 open the default
//            tuner, bit 1 start compact), "DefaultTunerInfo", "ShowData" (window places, used
//            once), "LastSkin" (skin pair);
//   machine: "AppPath" (installation folder), "DefaultSkin" (skin pair used while "LastSkin" is
//            empty or cannot be loaded), "HelpPath" and "HelpType" (falling back to the maker key).
// A skin pair is "<screen skin file>, <form skin file>", both in the installation's "Skins".

#include "core/AppActions.h"
#include "core/AppWindows.h"
#include "core/CErrorInfo.h"
#include "core/CLogs.h"
#include "core/__tagDeviceInfo.h"
#include "core/__tagFormat.h"
#include "core/__tagPlayInfo.h"
#include "core/_tagPaths.h"
#include "vcl/TApplication.h"
#include "vcl/TDataModule.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CChannelList;
class CEventsManager;
class CHelpViewer;
class Exception;
class QELRegistry;
class TImageList;
class TsiLang;
class TspCompressedStoredSkin;
class TspSkinData;
struct _tagChannel;

class TAppDataModule : public TDataModule
{
public:
    // The program key under both hives and the maker's key (machine hive, help fallback).
    static const char* const ProgramKey;
    static const char* const MakerKey;

    // Windows is not owned and outlives the module; null runs the module without windows.
    TAppDataModule(TComponent* AOwner, TAppWindows* Windows);
    ~TAppDataModule() override;

    // One line to the application log; also the handler of ErrorInfo.
    void WriteLog(const String& Text);
    // The application's exception handler once the screen window is shown: "exception: " and
    // the message go to the log and the debugger output, nothing is shown.
    void AppException(TObject* Sender, Exception* E);

    // Loads the skin pair named by "LastSkin" from the folder, or "DefaultSkin" when "LastSkin" is
    // empty or cannot be loaded; false, with the built-in skins left in place, when neither pair
    // can be (the folder or a file is missing or damaged, or the pair is malformed). Why a pair
    // was not loaded goes to the log and to standard error.
    bool LoadSkins(const String& SkinFolder);
    // Lays out the control panel, the channel status icons and the main window from the screen
    // skin. Called once when the screen window is first shown.
    void ApplySkinLayout();
    // Places the four windows: the saved layout when it fits this screen, else the default one.
    void RestoreLayout();
    // Saves the four windows' places and the panel flags ("ShowData"); nothing in compact view. A
    // hive that cannot be written is told.
    void SaveLayout();
    // Saves the record, snapshots and timeshift folders ("RecordPath", "SnapshotsPath",
    // "TimeshiftPath"). The close saves them while the windows are up, so that a hive that cannot
    // be written is told in a box even when nothing else goes into it then; the destructor saves
    // them when no close did.
    void SaveFolders();
    // Makes the current tuner the default and saves it ("DefaultTunerInfo").
    void SaveDefaultTuner();
    void ShowHelp(const String& Topic);
    // Help on the active window.
    void ShowContextHelp();
    // Opens a web ("http://", "https://") or mail ("mailto:") address with the user's programs;
    // any other text is refused and nothing starts.
    void OpenURL(const String& Url);

    // The topic ShowHelp shows: "" (the file's default page) for help type 0; the no-connection
    // page for type 2 while the online help server cannot be reached; else the topic or the index.
    static String HelpTopicFor(int HelpType, bool Connected, const String& Topic);
    // The browser's program path in a registered "open" command (lower-case text): the quoted
    // text up to the closing quote, else the text before the first blank (empty when none).
    static String BrowserFromCommand(const String& Command);

    // The current tuner's records after a tuner start: sound from "SoundData" to the control
    // panel and the player, the tuner's type word, name and index, its channel delay, surf mode
    // and audio device from "settings.xml". Called by the screen window's tuner start. A user's
    // hive that cannot be read is told here, as the settings file is, and so is one that was found
    // damaged and set aside (its settings back at their defaults).
    void LoadDeviceSettings();
    // At shut-down while the tuner is ready: "SoundData" (the key created when missing) and the
    // tuner's surf mode and audio device into "settings.xml". What cannot be saved is told.
    void SaveDeviceSettings();
    // What went wrong with one of the program's own files ("settings.xml", "favorites.xml", the
    // user's hive).
    enum class TFileProblem
    {
        Unreadable,           // read at a tuner start, it cannot be used and is left as it is
        FavouritesNotSaved,   // the favourites could not be saved at the close
        SettingsNotSaved,     // the tuner's settings or scheduler tasks could not be saved at the close
        UserSettingsNotSaved, // the sound, the window places or the folders could not be saved (user's hive)
        UserSettingsSetAside, // the user's hive was damaged, moved aside and started empty: settings at defaults
    };
    // Tells the user in an error box through the windows, once per problem and reason in a run
    // (the readers of one file all report the same reason); the text also goes to the log and to
    // standard error. The reason names the file. A file not saved for the reason it could not be
    // read for is not told again: it was left as it is.
    void ReportFileProblem(TFileProblem Problem, const String& Reason);
    // After a tuner arrived or was removed: finds the current tuner's place in the new list (by
    // name and type word), re-reads the stream format and fires evDeviceListChanged.
    void DeviceListChanged();
    // Volume 0..65535 onto the control panel's volume bar; the bar's change handler runs once,
    // so the player follows even when the bar already showed the value.
    void SetVolume(int Volume);
    // The digital tuner's signal quality and strength; 0 and 0 unless the tuner is ready and the
    // favourites window holds a digital wrapper.
    void GetSignalInfo(int& Quality, int& Strength);
    // Forwarders to the windows: the favourites list, the selected favourite's channel, the
    // control panel's recording and pause start ticks. Null or 0 without the window.
    CChannelList* GetChannelList();
    _tagChannel* GetCurrentChannel();
    std::uint32_t GetRecordStartTick();
    std::uint32_t GetPauseStartTick();

    // Components of the module.
    TspSkinData* ScreenSkinData = nullptr;
    TspCompressedStoredSkin* ScreenStoredSkin = nullptr;
    TspSkinData* FormSkinData = nullptr;
    TspCompressedStoredSkin* FormStoredSkin = nullptr;
    TImageList* ilChannelStatus = nullptr;
    TImageList* ilShadow = nullptr;
    TImageList* ilMenus = nullptr;
    TsiLang* siLang = nullptr;
    // The state set, the action list AppActions, the message-hook stack and the snapshot count;
    // the actions reach the four windows through WindowTargets.
    TAppActions* Actions = nullptr;
    TAppWindows* const WindowTargets;

    std::unique_ptr<CHelpViewer> HelpViewer;
    _tagPaths Paths;
    std::unique_ptr<QELRegistry> UserSettings;
    std::unique_ptr<QELRegistry> MachineSettings;
    __tagPlayInfo PlayInfo;
    std::unique_ptr<CEventsManager> EventsManager;
    __tagFormat Format;
    __tagDeviceInfo DeviceInfo;
    __tagDeviceInfo DefaultDeviceInfo;
    CErrorInfo ErrorInfo;
    CLogs Logs;
    // Length of the timeshift window in ms.
    std::int32_t TimeshiftMaxTime = 0;
    // Settle time after a channel change in ms.
    std::int32_t TuneChannelDelay = 0;
    std::uint8_t SurfMode = 0;

private:
    // The form of a panel window; null without windows or while it does not exist.
    TCustomForm* PanelForm(TAppPanel Panel) const;
    void ReadCommandLine();
    // One skin pair from the folder; false, with the reason (naming the file) in Error.
    bool LoadSkinPair(const String& SkinFolder, const String& Pair, String& Error);
    void ReadDefaultTuner();
    String Text(const char* Key, const char* Default) const;
    // Writes values of the program's own into the user's hive (Write returns whether they were
    // written). A write that fails is told with the hive's file and the system's reason, in a box
    // when Tell (only the log and standard error otherwise, once the windows are gone); a hive
    // that cannot be read and was told so at the tuner start is not told again.
    void SaveUserValue(const std::function<bool()>& Write, bool Tell);
    // The three folders into the user's hive; false when a write failed.
    bool WriteFolders();
    // The text of a file problem, the reason on a line of its own.
    String FileProblemText(TFileProblem Problem, const String& Reason) const;
    // ReportFileProblem, with the box only when Box.
    void TellFileProblem(TFileProblem Problem, const String& Reason, bool Box);

    // The file problems told so far in this run.
    std::set<std::pair<TFileProblem, String>> FReportedFileProblems;
    // The close saved the folders.
    bool FFoldersSaved = false;
    // The programs this one starts write into the log.
    bool FChildOutputLogged = false;

    // A message of the media library (FFmpeg) into the log, a line at a time: what it says never
    // reaches the terminal, and without the log it is not kept. Called from any thread.
    void LogMediaLibrary(const std::string& Text);
};

extern TAppDataModule* AppDataModule;
// False forbids creating the windows (skins missing or safe mode).
extern bool CanStart;
// "-log": the application log is on and the data folder opens at exit.
extern bool CmdLineLog;
// "-wrd" (with "-log"): the tuner control writes raw dump files.
extern bool CmdLineWriteDump;
// "-test": the settings dialog shows the network list for ATSC tuners.
extern bool CmdLineTest;
// The program starts hidden in the tray and switches to compact view once the tuner runs.
extern bool StartCompact;

/*
 * Sets up what the program's windows share and puts it away at the end: log, registry settings,
 * skins, folders, texts, help and window layout. The constructor follows a fixed order, since
 * skins, folders and the default tuner are read through the settings objects, and texts through
 * the language component. Skins that cannot be loaded do not stop it; they clear CanStart. Later
 * calls reach the windows through WindowTargets: ApplySkinLayout fits them to the skin,
 * RestoreLayout places them and SaveLayout stores where they stand. Help requests end in
 * HelpViewer, web addresses in Launcher.
 */
#include "core/DataModule.h"

#include "core/AppConstants.h"
#include "utils/QELUTILSShell.h"

#include "core/CEventsManager.h"
#include "core/CHelpViewer.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TDefaultTunerData.h"
#include "core/TLayoutData.h"
#include "core/TSoundData.h"
#include "lang/TsiLang.h"
#include "mpeg/FfmpegLog.h"
#include "skin/EspSkinError.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspDataSkinControl.h"
#include "skin/TspSkinData.h"
#include "vcl/Exception.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TBitmap.h"
#include "vcl/TControl.h"
#include "vcl/TCustomForm.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TPanel.h"
#include "vcl/TPicture.h"
#include "vcl/TRegistry.h"
#include "vcl/TScreen.h"
#include "win/AtomicFileWriter.h"
#include "win/Clock.h"
#include "win/DebugOutput.h"
#include "win/Monitors.h"
#include "win/Processes.h"
#include "win/Shell.h"
#include "win/SystemMetrics.h"
#include "win/WindowPlacement.h"

#include <cstring>
#include <limits>

// The constructor does not set this pointer; the destructor clears it when it still points at the
// object that goes away.
TAppDataModule* AppDataModule = nullptr;
// Cleared by the constructor when no skin pair could be loaded or Windows runs in safe mode. The
// constructor still runs to its end, so whoever creates the module has to look at this flag
// afterwards.
bool CanStart = true;
bool CmdLineLog = false;
bool CmdLineWriteDump = false;
bool CmdLineTest = false;
// Set by ReadDefaultTuner during construction and read by RestoreLayout, which then places the
// windows hidden.
bool StartCompact = false;
bool ShowControls = false;
bool ShowFavorites = false;
bool ShowSnapshots = false;
bool ShowScreen = true;

const char* const TAppDataModule::ProgramKey = AppConstants::ProgramKey;
const char* const TAppDataModule::MakerKey = AppConstants::MakerKey;

namespace
{
constexpr int DefaultTimeshiftSeconds = 1800;
// Longest full skin file name LoadSkins accepts.
constexpr std::size_t MaxSkinPath = 260;

// A skin picture in a class-library bitmap (32-bit pixels).
void PictureToBitmap(const TspSkinPicture& Picture, TBitmap& Bitmap)
{
    Bitmap.SetPixelFormat(pf32bit);
    Bitmap.SetSize(Picture.Width(), Picture.Height());
    for (int Y = 0; Y < Picture.Height(); ++Y)
    {
        // The address is asked for row by row, because the rows of a bitmap may lie bottom-up in
        // memory and one running pointer would leave it.
        auto* Row = static_cast<std::uint32_t*>(Bitmap.ScanLine(Y));
        for (int X = 0; X < Picture.Width(); ++X)
            Row[X] = Picture.Pixel(X, Y);
    }
}

// A rectangle of a skin picture scaled into a 16 x 16 bitmap.
void ScaledPart(const TspSkinPicture& Picture, const RECT& Part, TBitmap& Bitmap)
{
    Bitmap.SetPixelFormat(pf32bit);
    Bitmap.SetSize(16, 16);
    const int Width = Part.right - Part.left;
    const int Height = Part.bottom - Part.top;
    for (int Y = 0; Y < 16; ++Y)
    {
        auto* Row = static_cast<std::uint32_t*>(Bitmap.ScanLine(Y));
        // Takes the nearest source pixel without blending. In a part 32 pixels wide column 5 reads
        // offset 10; in one 8 wide it reads offset 2, so pixels repeat. The largest offset, 15 *
        // Width / 16, is below Width, so the reads stay inside the part.
        for (int X = 0; X < 16; ++X)
            Row[X] = Picture.Pixel(Part.left + X * Width / 16, Part.top + Y * Height / 16);
    }
}

// An area of the skin, used only when its width and height are both above 0.
bool UsableArea(const TspSkinData* Skin, const char* Name, RECT& Area)
{
    return Skin->GetAreaRect(Name, Area) && Area.right - Area.left > 0 && Area.bottom - Area.top > 0;
}

// The list views' shadow: a 20 x 20 picture darkest at its top-left corner, fading to white.
void AddShadowPicture(TImageList* List)
{
    TBitmap Shadow;
    Shadow.SetPixelFormat(pf32bit);
    Shadow.SetSize(20, 20);
    for (int Y = 0; Y < 20; ++Y)
    {
        auto* Row = static_cast<std::uint32_t*>(Shadow.ScanLine(Y));
        for (int X = 0; X < 20; ++X)
        {
            // X + Y runs from 0 to 38, so the grey goes from 0x80 in the first pixel to 0x80 +
            // 0x7F = 0xFF in the last; at X = 10, Y = 9 it is 0x80 + 63 = 0xBF.
            const std::uint32_t Grey = 0x80u + static_cast<std::uint32_t>((X + Y) * 0x7F / 38);
            Row[X] = Grey | Grey << 8 | Grey << 16;
        }
    }
    List->Add(&Shadow, nullptr);
}

TRect WindowRect(TCustomForm* Form)
{
    // The rectangle takes edges where the form gives sizes: a form at left 100 with width 400 has
    // its right edge at 500.
    return TRect(Form->Left(), Form->Top(), Form->Left() + Form->Width(), Form->Top() + Form->Height());
}
} // namespace

TAppDataModule::TAppDataModule(TComponent* AOwner, TAppWindows* Windows) : TDataModule(AOwner), WindowTargets(Windows)
{
    SetName("AppDataModule");
    PlayInfo.Windows = Windows;
    // The stored skins come first: owned components go in reverse order, so the skin data that
    // point at them are freed while they still exist.
    ScreenStoredSkin = new TspCompressedStoredSkin(this);
    ScreenStoredSkin->SetName("ScreenStoredSkin");
    ScreenStoredSkin->SetFileName("skin_screen.ini");
    FormStoredSkin = new TspCompressedStoredSkin(this);
    FormStoredSkin->SetName("FormStoredSkin");
    FormStoredSkin->SetFileName("skin_main.ini");
    ScreenSkinData = new TspSkinData(this);
    ScreenSkinData->SetName("ScreenSkinData");
    FormSkinData = new TspSkinData(this);
    FormSkinData->SetName("FormSkinData");
    ilChannelStatus = new TImageList(this);
    ilChannelStatus->SetName("ilChannelStatus");
    ilShadow = new TImageList(this);
    ilShadow->SetName("ilShadow");
    ilShadow->SetWidth(20);
    ilShadow->SetHeight(20);
    AddShadowPicture(ilShadow);
    ilMenus = new TImageList(this);
    ilMenus->SetName("ilMenus");
    siLang = new TsiLang(this, "AppDataModule");
    siLang->SetName("siLang");
    // The dispatcher is connected before the first call of Text and before Actions receives the
    // language component. Without LanguageData the texts rest on the defaults that Text passes
    // along.
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());
    Actions = new TAppActions(this, WindowTargets, siLang);
    Actions->SetName("Actions");

    // Logging stays off unless the command line asks for it. The file name has to be set before
    // ReadCommandLine, which writes the first lines as soon as it meets "-log".
    Logs.SetEnabled(false);
    Logs.SetFileName(Paths.DataFolder + "/app.log");
    mpeg::SetFfmpegLogWatcher([this](int, const std::string& Text) { LogMediaLibrary(Text); });
    // What saves cut short by a kill left beside the data files goes at the next start.
    Files::RemoveStaleTemporaries(Paths.SettingsPath);
    Files::RemoveStaleTemporaries(Paths.FavoritesPath);
    ReadCommandLine();

    Format.Text = Text("sFormatError", "(not ready)");

    // Both settings objects must exist before LoadSkins, the folder setup and ReadDefaultTuner,
    // which use them without a null test.
    UserSettings = std::make_unique<QELRegistry>(HKEY_CURRENT_USER, ProgramKey);
    MachineSettings = std::make_unique<QELRegistry>(HKEY_LOCAL_MACHINE, ProgramKey);

    // The record kinds of the maker's controls are registered by the program before this point.
    String SkinFolder = MachineSettings->ReadString("AppPath", "");
    if (!SkinFolder.empty())
        SkinFolder = IncludeTrailingPathDelimiter(SkinFolder) + "Skins";
    // An empty folder is passed on as well: LoadSkins refuses it and logs why. SM_CLEANBOOT is not
    // 0 when Windows was started in safe mode, and the program is not to start then even with good
    // skins.
    if (!LoadSkins(SkinFolder) || GetSystemMetrics(SM_CLEANBOOT) != 0)
        CanStart = false;

    Paths.SetFolders(UserSettings->ReadString("RecordPath", ""), UserSettings->ReadString("SnapshotsPath", ""),
                     UserSettings->ReadString("TimeshiftPath", ""));
    Paths.SetSizeUnits(" " + Text("cBytes", "Bytes"), " " + Text("cKBytes", "KB"), " " + Text("cMBytes", "MB"),
                       " " + Text("cGBytes", "GB"));
    Paths.SetTimeUnits(Text("cShortHour", "h"), Text("cShortMinutes", "min"), Text("cShortSeconds", "sec"),
                       Text("cShortMSeconds", "msec"));

    EventsManager = std::make_unique<CEventsManager>();
    // Seconds in the settings, milliseconds in force: a length that is none or whose milliseconds
    // do not fit is the default.
    const int TimeshiftSeconds = UserSettings->ReadInteger("TimeshiftMaxTime", DefaultTimeshiftSeconds);
    // The largest length accepted is 2147483647 / 1000 = 2147483 seconds, which gives 2147483000
    // milliseconds and still fits an int. A stored 2147484, 0 or negative number gives 1800 * 1000
    // = 1800000. The test comes before the multiplication, which would overflow otherwise.
    TimeshiftMaxTime = (TimeshiftSeconds > 0 && TimeshiftSeconds <= std::numeric_limits<int>::max() / 1000
                            ? TimeshiftSeconds
                            : DefaultTimeshiftSeconds) *
                       1000;

    HelpViewer = std::make_unique<CHelpViewer>();
    // The program's own key goes before the maker's, which is asked only when the value is
    // missing; ShowHelp reads "HelpType" in the same order.
    if (MachineSettings->ValueExists("HelpPath"))
        HelpViewer->SetHelpFile(MachineSettings->ReadString("HelpPath", ""));
    else
        HelpViewer->SetHelpFile(QELRegistry(HKEY_LOCAL_MACHINE, MakerKey).ReadString("HelpPath", ""));

    ReadDefaultTuner();

    ErrorInfo.SetHandler(TErrorHandler([this](const std::string& Line) { WriteLog(Line); }));
}

TAppDataModule::~TAppDataModule()
{
    // The error handler and the media library's watcher hold a pointer to this object, so both are
    // taken off before anything they use is destroyed.
    ErrorInfo.SetHandler(TErrorHandler());
    mpeg::SetFfmpegLogWatcher(nullptr);
    // Only this object's own handler is removed; one that was installed later by other code stays
    // in force.
    if (Application && Application->OnException == Bind(this, &TAppDataModule::AppException))
        Application->OnException = nullptr;
    // The windows are gone: a hive that cannot be written goes to the log and standard error.
    if (UserSettings && !FFoldersSaved)
        SaveUserValue([this] { return WriteFolders(); }, false);
    // The settings go only after the folders had their last chance to be written, since
    // WriteFolders uses UserSettings without testing it.
    UserSettings.reset();
    MachineSettings.reset();
    EventsManager.reset();
    HelpViewer.reset();
    // The file manager gets the data folder as one argument, never through a command line; what
    // its opener says goes into the log, not to the terminal.
    if (CmdLineLog)
        Launcher::Open(Paths.DataFolder);
    // The redirection ends after the data folder was opened above, so that what this last opener
    // prints still reaches the log.
    if (FChildOutputLogged)
        SetChildOutputFile(std::string());
    // The actions go before the targets they call.
    delete Actions;
    Actions = nullptr;
    // A pointer that already leads to another module is left alone.
    if (AppDataModule == this)
        AppDataModule = nullptr;
}

void TAppDataModule::ReadCommandLine()
{
    // Parameter 0 is the program itself, so the loop starts at 1. Options must match exactly, case
    // included, and unknown ones are passed over.
    for (int i = 1; i <= ParamCount(); ++i)
    {
        const String Param = ParamStr(i);
        if (Param == "-log")
        {
            CmdLineLog = true;
            Logs.SetEnabled(true);
            // What the programs started from here say (the user's opener, the help viewer) goes
            // into the log as it stands, so that the terminal stays quiet.
            FChildOutputLogged = Logs.Enabled();
            // The log is asked whether it is really on after SetEnabled, so the output of child
            // programs is sent to its file only when there is a log to take it. The destructor
            // undoes this by the same flag.
            if (FChildOutputLogged)
                SetChildOutputFile(Logs.FileName());
            Logs.LogFileVersion(ParamStr(0), Application ? Application->Title() : String());
            Logs.WriteLine("Start Application");
        }
        else if (Param == "-wrd")
            CmdLineWriteDump = true;
        else if (Param == "-test")
            CmdLineTest = true;
    }
}

String TAppDataModule::Text(const char* Key, const char* Default) const
{
    // The default is stored under the key before the lookup, so that the lookup has a text to fall
    // back on when the current language offers none.
    siLang->SetDefaultText(Key, Default);
    return siLang->GetTextOrDefault(Key);
}

void TAppDataModule::WriteLog(const String& Line)
{
    Logs.WriteLine(Line);
}

void TAppDataModule::LogMediaLibrary(const std::string& Text)
{
    // The library hands a line over in pieces at times: each thread's open line waits for its end.
    thread_local std::string Open;
    Open += Text;
    std::size_t End;
    // One call may end several lines or none. The pieces "frame " and "ok\r\nnext" log "frame ok"
    // and leave "next" waiting for a later newline. The carriage return of a CR LF ending is cut
    // off, and empty lines are dropped.
    while ((End = Open.find('\n')) != std::string::npos)
    {
        std::string Line = Open.substr(0, End);
        Open.erase(0, End + 1);
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        if (!Line.empty())
            Logs.WriteLine(Line);
    }
}

void TAppDataModule::AppException(TObject*, Exception* E)
{
    // A null exception still gives a line, with nothing after the prefix. The debugger gets the
    // line too, because the log is off unless it was asked for.
    const String Line = "exception: " + (E ? E->Message() : String());
    WriteLog(Line);
    OutputDebugString(Line.c_str());
}

bool TAppDataModule::LoadSkins(const String& SkinFolder)
{
    // Why a pair was not loaded goes to the log and to standard error: the start is refused with a
    // message about missing modules, which names nothing.
    const auto Tell = [this](const String& Line) {
        WriteLog(Line);
        WriteErrorLine(Line.c_str());
    };
    if (SkinFolder.empty() || !DirectoryExists(SkinFolder))
    {
        Tell("skins not loaded: the skin folder \"" + SkinFolder + "\" does not exist");
        return false;
    }
    // The user's own choice is tried first and the installation's default second. An empty
    // "LastSkin" goes straight to the default without a message; an empty "DefaultSkin" fails in
    // LoadSkinPair as a malformed pair.
    const String LastSkin = UserSettings->ReadString("LastSkin", "");
    const String DefaultSkin = MachineSettings->ReadString("DefaultSkin", "");
    String Error;
    if (!LastSkin.empty())
    {
        if (LoadSkinPair(SkinFolder, LastSkin, Error))
            return true;
        // The installation's own pair serves when the chosen one cannot be loaded.
        Tell("skins of \"LastSkin\" not loaded: " + Error);
        if (DefaultSkin.empty() || DefaultSkin == LastSkin)
            return false;
    }
    if (LoadSkinPair(SkinFolder, DefaultSkin, Error))
        return true;
    Tell("skins of \"DefaultSkin\" not loaded: " + Error);
    return false;
}

// Loads both skins or changes neither. On false, Error holds the reason; on true it is left as it
// was, so the caller should read it only after a failure.
bool TAppDataModule::LoadSkinPair(const String& SkinFolder, const String& Pair, String& Error)
{
    // Only the first ", " divides: "a.skn, b.skn" has it at position 5, so the names are the first
    // 5 characters and all from position 7 on. A missing separator leaves both names empty, which
    // the test below refuses.
    const std::size_t Comma = Pair.find(", ");
    const String ScreenName = Comma == String::npos ? String() : Pair.substr(0, Comma);
    const String FormName = Comma == String::npos ? String() : Pair.substr(Comma + 2);
    // Skin names are plain file names inside the skin folder.
    if (ScreenName.empty() || FormName.empty() || ScreenName.find('/') != String::npos ||
        FormName.find('/') != String::npos)
    {
        Error = "\"" + Pair + "\" is not two file names joined by \", \"";
        return false;
    }
    const String Folder = IncludeTrailingPathDelimiter(SkinFolder);
    const String ScreenFile = Folder + ScreenName;
    const String FormFile = Folder + FormName;
    // The joined path is checked, folder included, and the length before the disk is touched. The
    // screen file comes first, so its fault is the one reported when both are bad.
    for (const String& File : {ScreenFile, FormFile})
    {
        if (File.size() > MaxSkinPath)
        {
            Error = "\"" + File + "\" is longer than " + std::to_string(MaxSkinPath) + " characters";
            return false;
        }
        if (!FileExists(File))
        {
            Error = "the skin file \"" + File + "\" does not exist";
            return false;
        }
    }
    // Both files are read before either skin changes, so a damaged second file keeps both
    // built-in skins.
    TspCompressedStoredSkin ScreenSkin(nullptr);
    TspCompressedStoredSkin FormSkin(nullptr);
    try
    {
        ScreenSkin.LoadFromCompressedFile(ScreenFile);
        FormSkin.LoadFromCompressedFile(FormFile);
    }
    catch (const EspSkinError& E)
    {
        Error = E.Message();
        return false;
    }
    // Both files have been read by now. Text and pictures move from the local loaders, which end
    // with this call, into the components that live as long as the module.
    ScreenStoredSkin->SetSkin(ScreenSkin.SkinText(), ScreenSkin.Pictures());
    ScreenStoredSkin->SetFileName(ScreenFile);
    FormStoredSkin->SetSkin(FormSkin.SkinText(), FormSkin.Pictures());
    FormStoredSkin->SetFileName(FormFile);
    // The skin data are connected only after the stored skins hold the new content. The
    // constructor leaves them unconnected, so this is also where they first get a skin.
    ScreenSkinData->SetCompressedStoredSkin(ScreenStoredSkin);
    FormSkinData->SetCompressedStoredSkin(FormStoredSkin);
    return true;
}

// Null when the module was created without window targets, so callers must test the result. A form
// that is not null also shows that WindowTargets may be used.
TCustomForm* TAppDataModule::PanelForm(TAppPanel Panel) const
{
    return WindowTargets ? WindowTargets->PanelForm(Panel) : nullptr;
}

void TAppDataModule::ApplySkinLayout()
{
    const TspSkinData* Skin = ScreenSkinData;
    RECT Area{};
    TCustomForm* ControlForm = PanelForm(TAppPanel::Control);
    if (ControlForm && Skin->PictureCount() > 0)
    {
        // The first picture of the screen skin is the background of the control panel. The areas
        // looked up below are positions on that picture, and the labels are placed by them with
        // their own sizes kept.
        const TControlPanelParts Parts = WindowTargets->ControlPanelParts();
        const TspSkinPicture* Picture = Skin->Picture(0);
        TBitmap Background;
        PictureToBitmap(*Picture, Background);
        Parts.Image1->Picture()->SetGraphic(&Background);
        Parts.Image1->SetBounds(0, 0, Picture->Width(), Picture->Height());
        Parts.Image1->BringToFront();
        if (UsableArea(Skin, "timearea", Area))
            Parts.lblTime->SetBounds(Area.left, Area.top, Parts.lblTime->Width(), Parts.lblTime->Height());
        if (UsableArea(Skin, "rectimearea", Area))
            Parts.lblRecTime->SetBounds(Area.left, Area.top, Parts.lblRecTime->Width(), Parts.lblRecTime->Height());
        else
            Parts.lblRecTime->SetVisible(false);
        if (UsableArea(Skin, "statearea", Area))
        {
            Parts.imgState->SetBounds(Area.left, Area.top, 9, 9);
            TControl* State = Parts.lblState;
            // The text starts 15 pixels right of the area's edge, past the 9 pixel wide image, and
            // is centred on a height of 8. A label 13 high gets (8 - 13) / 2 = -2 and so starts 2
            // pixels above the area's top.
            State->SetBounds(Area.left + 15, Area.top + (8 - State->Height()) / 2, State->Width(), State->Height());
        }
        if (UsableArea(Skin, "chnamearea", Area))
            Parts.lblChannelName->SetBounds(Area.left, Area.top, Parts.lblChannelName->Width(),
                                            Parts.lblChannelName->Height());
        // The background was brought to the front above and would cover the two time labels, so
        // they are raised again after it.
        Parts.lblTime->BringToFront();
        Parts.lblRecTime->BringToFront();
        // Only the size takes effect, because the flags keep position and stacking. The window
        // becomes exactly as large as its background picture.
        SetWindowPos(ControlForm->Handle(), HWND_NOTOPMOST, 0, 0, Picture->Width(), Picture->Height(),
                     SWP_NOMOVE | SWP_NOZORDER);
    }

    // The list is emptied first so that applying a skin again replaces the icons instead of adding
    // to them.
    ilChannelStatus->Clear();
    ilChannelStatus->SetWidth(16);
    ilChannelStatus->SetHeight(16);
    const int Volume = Skin->GetControlIndex("slvolume");
    if (Volume >= 0)
    {
        const TspSkinPicture* Picture = Skin->Picture(Skin->CtrlList(Volume)->PictureIndex);
        // The icons are cut from the picture of the volume control. With all three areas usable
        // they get the indexes 0, 1 and 2 in the order of these names.
        for (const char* Name : {"chpresentarea", "chaddarea", "chnotaddarea"})
            if (Picture && UsableArea(Skin, Name, Area))
            {
                TBitmap Icon;
                ScaledPart(*Picture, Area, Icon);
                ilChannelStatus->Add(&Icon, nullptr);
            }
    }

    if (TCustomForm* ScreenForm = PanelForm(TAppPanel::Screen))
    {
        const TScreenWindowParts Parts = WindowTargets->ScreenWindowParts();
        Parts.lblCaption->SetVisible(false);
        Parts.btnMinimize->SetVisible(false);
        Parts.btnMaximize->SetVisible(false);
        Parts.btnClose->SetVisible(false);
        if (UsableArea(Skin, "playerwindowarea", Area))
        {
            TPanel* Panel = Parts.CapturePanel;
            Panel->SetAnchors(TAnchors{});
            // The right and bottom values of this area are margins counted from the form's far
            // edges, not coordinates. With a form 640 wide, left 8 and right 12, the panel is 640
            // - 12 - 8 = 620 wide.
            Panel->SetBounds(Area.left, Area.top, ScreenForm->Width() - Area.right - Area.left,
                             ScreenForm->Height() - Area.top - Area.bottom);
            // The panel is tied to all four sides only once it stands in place; from then on it
            // grows with the form and its margins stay the same.
            Panel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
        }
    }
}

void TAppDataModule::RestoreLayout()
{
    TCustomForm* ScreenForm = PanelForm(TAppPanel::Screen);
    TCustomForm* ControlForm = PanelForm(TAppPanel::Control);
    TCustomForm* FavoritesForm = PanelForm(TAppPanel::Favorites);
    TCustomForm* SnapshotsForm = PanelForm(TAppPanel::Snapshots);
    if (!ScreenForm || !ControlForm || !FavoritesForm || !SnapshotsForm)
        return;
    const int ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    TRect Work(0, 0, ScreenWidth, ScreenHeight);
    // A small rectangle at the origin picks the primary monitor, whose work area leaves out the
    // taskbar. If the query fails, the whole screen set above is used. GetMonitorInfo needs cbSize
    // filled in beforehand.
    const RECT Probe{0, 0, 10, 10};
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (GetMonitorInfo(MonitorFromRect(&Probe, MONITOR_DEFAULTTONEAREST), &Info))
        Work = TRect(Info.rcWork);

    TLayoutData Layout = TLayoutData::Defaults(Work, ControlForm->Width(), ControlForm->Height());

    TPanel* Panel = WindowTargets->ScreenWindowParts().CapturePanel;
    // The margins are measured before the form changes size and put back afterwards. Whatever
    // ApplySkinLayout set is kept this way, so the skin has to be applied first.
    const int MarginLeft = Panel->Left();
    const int MarginTop = Panel->Top();
    const int MarginRight = ScreenForm->Width() - Panel->Width() - Panel->Left();
    const int MarginBottom = ScreenForm->Height() - Panel->Height() - Panel->Top();

    // A saved layout is used once: the value goes whatever it held.
    std::vector<std::uint8_t> Bytes;
    TLayoutData Saved;
    // A value that is missing or that Read refuses leaves the defaults. The current screen size is
    // passed along because the saved layout carries the size it was made on.
    if (UserSettings->ReadBinary("ShowData", Bytes) && Saved.Read(Bytes))
        Layout.TakeSaved(Saved, ScreenWidth, ScreenHeight, Work);
    UserSettings->DeleteValue("ShowData");
    Layout.KeepPanelsOn(Work);

    const UINT Hide = StartCompact ? SWP_HIDEWINDOW : 0;
    // The four windows change place in one step when the batch ends. DeferWindowPos may return a
    // different handle, which must replace the old one, or null on failure; the remaining windows
    // are then skipped, the batch is not ended and the layout is not applied.
    HDWP Batch = BeginDeferWindowPos(4);
    auto Place = [&](TCustomForm* Form, const TRect& R, UINT Flags) {
        if (Batch)
            Batch = DeferWindowPos(Batch, Form->Handle(), HWND_NOTOPMOST, R.left, R.top, R.Width(), R.Height(),
                                   Flags | Hide);
    };
    Place(ScreenForm, Layout.Main, SWP_NOZORDER);
    // The control panel keeps its size, which comes from the skin picture, and only moves. The
    // screen window is the one placed without SWP_NOACTIVATE, so the others do not take the
    // activation from it.
    Place(ControlForm, Layout.Control, SWP_NOSIZE | SWP_NOACTIVATE);
    Place(FavoritesForm, Layout.Channels, SWP_NOZORDER | SWP_NOACTIVATE);
    Place(SnapshotsForm, Layout.Snapshots, SWP_NOZORDER | SWP_NOACTIVATE);
    if (Batch)
        EndDeferWindowPos(Batch);

    Panel->SetAnchors(TAnchors{});
    // The panel gets its measured margins in the resized form: with 8 on the left and 12 on the
    // right, a form now 800 wide gives a panel of 780. Its anchors are off meanwhile, so that they
    // do not move it as well.
    Panel->SetBounds(MarginLeft, MarginTop, ScreenForm->Width() - MarginLeft - MarginRight,
                     ScreenForm->Height() - MarginTop - MarginBottom);
    Panel->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});

    ShowControls = Layout.ShowControls;
    ShowFavorites = Layout.ShowFavorites;
    ShowSnapshots = Layout.ShowSnapshots;
    // In a compact start the three flags are still taken from the layout, but the panels stay
    // hidden.
    if (!StartCompact)
    {
        Actions->ShowForm(ControlForm, ShowControls, false);
        Actions->ShowForm(FavoritesForm, ShowFavorites, false);
        Actions->ShowForm(SnapshotsForm, ShowSnapshots, false);
    }
}

void TAppDataModule::SaveLayout()
{
    TCustomForm* ScreenForm = PanelForm(TAppPanel::Screen);
    TCustomForm* ControlForm = PanelForm(TAppPanel::Control);
    TCustomForm* FavoritesForm = PanelForm(TAppPanel::Favorites);
    TCustomForm* SnapshotsForm = PanelForm(TAppPanel::Snapshots);
    // In the compact view the windows are not in their normal arrangement, so nothing is written
    // then, nor when one of the four forms is missing.
    if (!ScreenForm || !ControlForm || !FavoritesForm || !SnapshotsForm || Actions->HasState(stCompactView))
        return;
    TLayoutData Layout;
    Layout.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    Layout.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    Layout.Main = WindowRect(ScreenForm);
    Layout.Control = WindowRect(ControlForm);
    Layout.Channels = WindowRect(FavoritesForm);
    Layout.Snapshots = WindowRect(SnapshotsForm);
    // The flags are taken from the shared variables and not from the forms, so they must be kept
    // up to date wherever a panel is shown or hidden.
    Layout.ShowControls = ShowControls;
    Layout.ShowFavorites = ShowFavorites;
    Layout.ShowSnapshots = ShowSnapshots;
    SaveUserValue([&] { return UserSettings->WriteBinary("ShowData", Layout.Write()); }, true);
}

void TAppDataModule::SaveFolders()
{
    if (!UserSettings)
        return;
    // Marked before the attempt, so that the destructor does not write the folders a second time
    // even when this write fails.
    FFoldersSaved = true;
    SaveUserValue([this] { return WriteFolders(); }, true);
}

bool TAppDataModule::WriteFolders()
{
    // Writing stops at the first value that fails, and the false result tells SaveUserValue about
    // it. The names must match those the constructor reads.
    return UserSettings->WriteString("RecordPath", Paths.RecordFolder) &&
           UserSettings->WriteString("SnapshotsPath", Paths.SnapshotsFolder) &&
           UserSettings->WriteString("TimeshiftPath", Paths.TimeshiftFolder);
}

void TAppDataModule::ReadDefaultTuner()
{
    // Bit 0 turns the default tuner on and bit 1 asks for the compact start. 1 gives a normal
    // start with the tuner, 3 a compact one; 2 has bit 0 clear and changes nothing.
    const int StartDefaultTuner = UserSettings->ReadInteger("StartDefaultTuner", 0);
    if ((StartDefaultTuner & 1) == 0)
        return;
    std::vector<std::uint8_t> Bytes;
    TDefaultTunerData Tuner;
    if (UserSettings->ReadBinary("DefaultTunerInfo", Bytes) && Tuner.Read(Bytes))
    {
        DefaultDeviceInfo.TypeWord = Tuner.TypeWord;
        DefaultDeviceInfo.Name = Tuner.Name;
    }
    // A compact start needs a tuner to start with, so bit 1 counts only when a name was read.
    if (!DefaultDeviceInfo.Name.empty())
        StartCompact = (StartDefaultTuner & 2) != 0;
}

void TAppDataModule::SaveDefaultTuner()
{
    // The tuner in use becomes the default both in memory and in the registry. "StartDefaultTuner"
    // is not touched, so the stored tuner is used at the next start only if bit 0 is set there.
    DefaultDeviceInfo = DeviceInfo;
    TDefaultTunerData Tuner;
    Tuner.TypeWord = DefaultDeviceInfo.TypeWord;
    Tuner.Name = DefaultDeviceInfo.Name;
    UserSettings->WriteBinary("DefaultTunerInfo", Tuner.Write());
}

// Type 0 gives no topic at all, and type 2 without a connection gives the no-connection page
// whatever was asked for. In the other cases the topic is used as it is, or the index page when it
// is empty.
String TAppDataModule::HelpTopicFor(int HelpType, bool Connected, const String& Topic)
{
    if (HelpType == 0)
        return String();
    if (HelpType == 2 && !Connected)
        return "::/NoConnection.htm";
    return Topic.empty() ? String("::/QEL-Morvik/ProgramInterface/index.htm") : Topic;
}

void TAppDataModule::ShowHelp(const String& Topic)
{
    const String HelpFile = HelpViewer ? HelpViewer->HelpFile() : String();
    if (HelpFile.empty() || !FileExists(HelpFile))
        return;
    // The type is read anew at each request, so a change in the registry works without a restart.
    int HelpType = 0;
    if (MachineSettings->ValueExists("HelpType"))
        HelpType = MachineSettings->ReadInteger("HelpType", 0);
    else
        HelpType = QELRegistry(HKEY_LOCAL_MACHINE, MakerKey).ReadInteger("HelpType", 0);
    // There is no online help server for this program to reach: help type 2 always shows the
    // help file's no-connection page.
    const bool Connected = false;
    HelpViewer->ShowTopic(HelpTopicFor(HelpType, Connected, Topic));
}

void TAppDataModule::ShowContextHelp()
{
    TCustomForm* Active = Screen ? Screen->ActiveForm() : nullptr;
    String Topic = "::/QEL-Morvik/ProgramInterface/index.htm";
    // Active is tested as well, because PanelForm may return null, and a null active form would
    // then count as that panel. A window that is none of the four gets the index page.
    if (Active && Active == PanelForm(TAppPanel::Favorites))
        Topic = "::/QEL-Morvik/ProgramInterface/favorites.htm";
    else if (Active && Active == PanelForm(TAppPanel::Screen))
        Topic = "::/QEL-Morvik/ProgramInterface/preview.htm";
    else if (Active && Active == PanelForm(TAppPanel::Control))
        Topic = "::/QEL-Morvik/ProgramInterface/controls.htm";
    else if (Active && Active == PanelForm(TAppPanel::Snapshots))
        Topic = "::/QEL-Morvik/Working/snapshots.htm";
    ShowHelp(Topic);
}

// Takes the program out of a registered command line. From "/opt/my web/b" in quotes followed by
// %1, the closing quote at 14 gives the 13 characters between the quotes, blank included. Without
// quotes the name ends at the first blank. A missing closing quote or a command without a blank
// gives an empty result.
String TAppDataModule::BrowserFromCommand(const String& Command)
{
    if (!Command.empty() && Command[0] == '"')
    {
        const std::size_t Close = Command.find('"', 1);
        return Close == String::npos ? String() : Command.substr(1, Close - 1);
    }
    const std::size_t Blank = Command.find(' ');
    return Blank == String::npos ? String() : Command.substr(0, Blank);
}

void TAppDataModule::OpenURL(const String& Url)
{
    // An address that comes back empty is not opened, and nothing is reported.
    const String Address = QELUTILS::OpenableWebAddress(Url);
    if (Address.empty())
        return;
    String Command;
    {
        // The inner block closes the registry before a program is started. The empty value name
        // stands for the key's default value, which holds the command.
        TRegistry Registry(KEY_READ);
        Registry.SetRootKey(HKEY_CLASSES_ROOT);
        if (Registry.OpenKeyReadOnly("http\\shell\\open\\command"))
        {
            if (Registry.ValueExists(""))
                Command = Registry.ReadString("");
            Registry.CloseKey();
        }
    }
    if (Command.empty())
    {
        // Without a registered command the system's opener chooses the program. A command whose
        // program cannot be used does not come back here: the checks further down end the call.
        Launcher::Open(Address);
        return;
    }
    // The registered browser gets the address as its one argument.
    const String Browser = BrowserFromCommand(Command);
    if (Browser.empty() || Browser.size() > 260 || !FileExists(Browser))
        return;
    // The other arguments of the registered command are dropped. Program and address are passed as
    // separate items, so blanks or quotes in the address cannot split it.
    Launcher::Start({Browser, Address}, String());
}

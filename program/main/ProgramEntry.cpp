#include "ProgramEntry.h"

#include "PlainMessageBox.h"

#include "com/Apartment.h"

#include "controls/SkinDataKinds.h"
#include "core/AppConstants.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "win/Activation.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/Synch.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <exception>

const char* const DevicesBusyText = "The program cannot be launched. One of the capturing devices\nmight be not available.";
const char* const MissingModulesText =
    "Some of the program modules could not be found. The program will be now closed. Please reinstall the program.";

namespace
{
constexpr int ExitDevicesBusy = 1;
constexpr int ExitMissingModules = 2;
// An error raised out of the start (or out of the message loop): its message was shown.
constexpr int ExitFailed = 3;

// Creates a named mutex; Taken tells whether the name existed already or belongs to another user.
HANDLE CreateTestMutex(const char* Name, bool& Taken)
{
    HANDLE Mutex = CreateMutex(nullptr, FALSE, Name);
    const DWORD Error = GetLastError();
    Taken = Error == ERROR_ALREADY_EXISTS || Error == ERROR_ACCESS_DENIED;
    return Mutex;
}

// The user-interface thread's component apartment, for the life of the program: the tuner control
// and the capture servers are made through it.
class ProgramApartment
{
public:
    ProgramApartment() : FInitialized(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ProgramApartment()
    {
        if (FInitialized)
            CoUninitialize();
    }
    ProgramApartment(const ProgramApartment&) = delete;
    ProgramApartment& operator=(const ProgramApartment&) = delete;

private:
    bool FInitialized;
};

void CloseIfOpen(HANDLE Handle)
{
    if (Handle)
        CloseHandle(Handle);
}

// Frees what Run leaves: the windows, the data module, the language module, in reverse order of
// creation.
void DestroyModules()
{
    delete frmSnapshots;
    delete frmFavorites;
    delete frmControl;
    delete frmScreen;
    delete AppDataModule;
    delete LanguageData;
}
} // namespace

void ShowMissingModulesMessage()
{
    ShowPlainMessageBox(MissingModulesText);
}

int RunProgram()
{
    // A sibling program of the family holds the capture devices.
    bool TarvelTaken = false;
    bool RuskinTaken = false;
    HANDLE Tarvel = CreateTestMutex("QELTarvel", TarvelTaken);
    HANDLE Ruskin = nullptr;
    if (!TarvelTaken)
        Ruskin = CreateTestMutex("QELRuskin", RuskinTaken);
    CloseIfOpen(Tarvel);
    CloseIfOpen(Ruskin);
    if (TarvelTaken || RuskinTaken)
    {
        ShowPlainMessageBox(DevicesBusyText);
        return ExitDevicesBusy;
    }

    // A running instance gets the hand-over and this one ends.
    bool InstanceTaken = false;
    HANDLE Instance = CreateTestMutex("QELMORVIK-B0DF7A2A-A41F-45e3-B770-74FD88BBA65D", InstanceTaken);
    if (InstanceTaken)
    {
        if (HWND Running = FindWindow("TfrmScreen", nullptr))
        {
            SendMessage(Running, WM_RESTOREINSTANCE, 0, RESTOREINSTANCE_LPARAM);
            SetForegroundWindow(Running);
        }
        CloseIfOpen(Instance);
        return 0;
    }
    bool MediaTaken = false;
    HANDLE Media = CreateTestMutex("QELMEDIA", MediaTaken);

    int ExitCode = 0;
    const ProgramApartment Apartment;
    // What the data module and its actions reach of the windows; it outlives both.
    TAppWindowTargets WindowTargets;
    try
    {
        Application->Initialize();
        Application->SetTitle(AppConstants::ApplicationTitle);
        LanguageData = new TLanguageData(Application);
        // The skins the data module loads may hold records of the maker's controls.
        RegisterQELSkinDataKinds();
        AppDataModule = new TAppDataModule(Application, &WindowTargets);
        if (CanStart)
        {
            Application->CreateForm(frmScreen);
            Application->CreateForm(frmControl);
            Application->CreateForm(frmFavorites);
            Application->CreateForm(frmSnapshots);
            Application->Run();
        }
        else
        {
            ShowMissingModulesMessage();
            ExitCode = ExitMissingModules;
        }
    }
    catch (Exception& E)
    {
        Application->ShowException(&E);
        ExitCode = ExitFailed;
    }
    catch (const std::exception& E)
    {
        // Shown as the class library's exception, with the original text kept.
        Exception Shown(E.what());
        Application->ShowException(&Shown);
        ExitCode = ExitFailed;
    }
    DestroyModules();
    CloseIfOpen(Media);
    CloseIfOpen(Instance);
    return ExitCode;
}

#include "ProgramEntry.h"

#include "PlainMessageBox.h"

#include "com/Apartment.h"
#include "com/HResult.h"

#include "controls/SkinDataKinds.h"
#include "core/AppConstants.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "win/Activation.h"
#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/NamedMutexLock.h"
#include "win/Synch.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

const char* const DevicesBusyText =
    "The program cannot be launched. One of the capturing devices\nmight be not available.";
const char* const MissingModulesText =
    "Some of the program modules could not be found. The program will be now closed. Please reinstall the program.";
const char* const NoHandOverText =
    "QEL Morvik is already running for this user, but its window did not answer. This start ends.";

namespace
{
constexpr int ExitDevicesBusy = 1;
constexpr int ExitMissingModules = 2;
// An error raised out of the start (or out of the message loop), or a start that can neither run
// nor hand over to this user's running instance: its message was shown.
constexpr int ExitFailed = 3;

// The capture devices are the machine's: the family's lock names are one for every user. The
// single-instance and family-presence names are the user's own.
const char* const TarvelName = "Global\\QELTarvel";
const char* const RuskinName = "Global\\QELRuskin";
const char* const InstanceName = "QELMORVIK-B0DF7A2A-A41F-45e3-B770-74FD88BBA65D";
const char* const MediaName = "QELMEDIA";

// How long a second start waits for the running instance's window: that instance may be starting.
constexpr auto HandOverWait = std::chrono::seconds(10);

// Why a lock name could not be made at all: the folder and the system's reason.
String LockFailureText(const char* Name, DWORD Error)
{
    return String("the lock \"") + Name + "\" cannot be made in " + WinKernel::NamedMutexLock::Folder(Name) + ": " +
           com::HResultMessage(HRESULT_FROM_WIN32(Error));
}

void PrintLockFailure(const String& Failure)
{
    std::fprintf(stderr, "QELMorvik: %s\n", Failure.c_str());
    std::fflush(stderr);
}

// Creates a named mutex; Taken tells whether the name existed already or belongs to another user.
// Failure says why a name could not be made at all (empty when it was made or joined).
HANDLE CreateTestMutex(const char* Name, bool& Taken, String& Failure)
{
    HANDLE Mutex = CreateMutex(nullptr, FALSE, Name);
    const DWORD Error = GetLastError();
    Taken = Error == ERROR_ALREADY_EXISTS || Error == ERROR_ACCESS_DENIED;
    Failure = Mutex ? String() : LockFailureText(Name, Error);
    return Mutex;
}

// The running instance's screen window, waited for while that instance may still be starting.
HWND FindRunningScreen()
{
    const auto Limit = std::chrono::steady_clock::now() + HandOverWait;
    for (;;)
    {
        if (HWND Running = FindWindow("TfrmScreen", nullptr))
            return Running;
        if (std::chrono::steady_clock::now() >= Limit)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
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
    bool Taken = false;
    String Failure;
    HANDLE Tarvel = CreateTestMutex(TarvelName, Taken, Failure);
    HANDLE Ruskin = nullptr;
    if (!Taken)
    {
        if (!Failure.empty())
            PrintLockFailure(Failure);
        Ruskin = CreateTestMutex(RuskinName, Taken, Failure);
    }
    CloseIfOpen(Tarvel);
    CloseIfOpen(Ruskin);
    if (Taken)
    {
        // The family's text; a lock that could not be made is not a busy device: its cause (the
        // folder and the system's reason) follows on a line of its own.
        String Text = DevicesBusyText;
        if (!Failure.empty())
        {
            Failure.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(Failure.front())));
            Text += "\n" + Failure;
        }
        ShowPlainMessageBox(Text);
        return ExitDevicesBusy;
    }
    if (!Failure.empty())
        PrintLockFailure(Failure);

    // A running instance of this user gets the hand-over and this one ends. A start that can
    // neither run nor hand over says why.
    HANDLE Instance = CreateMutex(nullptr, FALSE, InstanceName);
    const DWORD InstanceError = GetLastError();
    if (!Instance)
    {
        ShowPlainMessageBox("QELMorvik: " + LockFailureText(InstanceName, InstanceError));
        return ExitFailed;
    }
    if (InstanceError == ERROR_ALREADY_EXISTS)
    {
        HWND Running = FindRunningScreen();
        if (Running)
        {
            SendMessage(Running, WM_RESTOREINSTANCE, 0, RESTOREINSTANCE_LPARAM);
            SetForegroundWindow(Running);
        }
        else
        {
            ShowPlainMessageBox(NoHandOverText);
        }
        CloseHandle(Instance);
        return Running ? 0 : ExitFailed;
    }
    bool MediaTaken = false;
    HANDLE Media = CreateTestMutex(MediaName, MediaTaken, Failure);
    if (!Failure.empty())
        PrintLockFailure(Failure);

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
    // A program started from a desktop menu has no terminal: with real windows the message is
    // shown in a box as well, and the program ends once it is answered.
    catch (Exception& E)
    {
        ShowExceptionMessageBox(E.Message());
        ExitCode = ExitFailed;
    }
    catch (const std::exception& E)
    {
        // Shown as the class library's exception, with the original text kept.
        ShowExceptionMessageBox(E.what());
        ExitCode = ExitFailed;
    }
    catch (...)
    {
        // Anything else has no text to show: it is shown as an exception with an empty message
        // rather than ending the process uncaught.
        ShowExceptionMessageBox(String());
        ExitCode = ExitFailed;
    }
    DestroyModules();
    CloseIfOpen(Media);
    CloseIfOpen(Instance);
    return ExitCode;
}

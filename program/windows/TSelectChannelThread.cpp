#include "windows/TSelectChannelThread.h"

#include "com/Apartment.h"
#include "core/DataModule.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "win/Clock.h"
#include "windows/TfrmFavorites.h"

#include <exception>

namespace
{
void StartupLog(const String& Line)
{
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
}
} // namespace

TSelectChannelThread::TSelectChannelThread(bool CreateSuspended, std::atomic<std::uint8_t>* Result,
                                           std::atomic<std::uint8_t>* Done)
    : TThread(true), FResult(Result), FDone(Done)
{
    FResult->store(0);
    FDone->store(0);
    FreeOnTerminate = true;
    if (!CreateSuspended)
        Start();
}

void TSelectChannelThread::Execute()
{
    NameThreadForDebugging("TSelectChannelThread");
    FreeOnTerminate = true;
    const bool Initialized = SUCCEEDED(CoInitialize(nullptr));
    try
    {
        Synchronize(TThreadMethod(this, &TSelectChannelThread::SelectChannel));
    }
    catch (const std::exception& E)
    {
        // The hand-over itself failed (the user-interface thread could not take the work).
        FResult->store(0);
        StartupLog(String("error on execute thread for selecting channel: ") + E.what());
    }
    if (Initialized)
        CoUninitialize();
    // Last: the starting side may go on (and the flags may go) once done is set.
    FDone->store(1);
}

void TSelectChannelThread::SelectChannel()
{
    try
    {
        // A restart keeps the favourite the list shows selected: that one is tuned again (GoToChannel
        // (-1) would leave it to the default channel). At the first start nothing is selected and
        // the favourite saved as the last one is tuned. Only a favourite that was tuned counts:
        // otherwise the start tunes the tuner's own first channel, so that a favourite that cannot
        // be tuned does not leave every start without a picture.
        const int Shown = frmFavorites ? frmFavorites->GetSelectedIndex() : -1;
        bool Tuned = false;
        if (frmFavorites)
            frmFavorites->GoToChannel(Shown >= 0 ? Shown : -1, &Tuned);
        FResult->store(Tuned ? 1 : 0);
        StartupLog("channel is selected");
    }
    catch (const std::exception& E)
    {
        FResult->store(0);
        StartupLog(String("error on execute thread for selecting channel: ") + E.what());
    }
}

bool RunStartupChannelSelection()
{
    StartupLog("execute thread on select channel");
    std::atomic<std::uint8_t> Result{0};
    std::atomic<std::uint8_t> Done{0};
    new TSelectChannelThread(false, &Result, &Done);
    while (Done.load() == 0)
    {
        Sleep(1);
        Application->ProcessMessages();
    }
    return Result.load() != 0;
}

// Ctrl+C and kill while the application loop runs: the main form closes as its close command does
// and the loop ends; without a main form the loop ends. Once a signal came or the screen went,
// modal windows wait for no answer and nothing repaints. Each case runs in a child process, which
// the signal (and the loss of the screen) would otherwise end or mark for good.

#include "ControlTestSupport.h"
#include "support/ChildProcess.h"

#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TTimer.h"
#include "win/MessageQueue.h"
#include "win/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace
{
// Runs the loop and raises the signal (args[0]) from inside it; with args[1] "form" a main form
// whose close handler must run. Exit code 0 once the loop has ended as it should, 3 when the
// main form's close handler did not run.
QEL_CHILD_MAIN(SignalTheApplicationLoop)
{
    display::UseHeadless(SIZE{800, 600});
    Application->Initialize();
    bool Closed = false;
    const bool WithForm = args.at(1) == "form";
    TForm* Main = nullptr;
    if (WithForm)
    {
        Application->CreateForm(Main);
        Main->OnClose = [&](TObject*, TCloseAction&) { Closed = true; };
    }
    TTimer Raise(nullptr);
    Raise.SetInterval(50);
    Raise.SetOnTimer([&](TObject*) {
        Raise.SetEnabled(false);
        std::raise(std::stoi(args.at(0)));
    });
    Raise.SetEnabled(true);
    Application->Run();
    return WithForm && !Closed ? 3 : 0;
}

// Whether a modal form shown now waits for its answer: a timer gives mrOk a moment later, so a
// form that waits returns mrOk and one that does not returns mrCancel at once.
bool ModalWaits()
{
    TForm Dialog(nullptr);
    Dialog.SetBounds(100, 100, 200, 100);
    TTimer Answer(nullptr);
    Answer.SetInterval(50);
    Answer.SetOnTimer([&](TObject*) {
        Answer.SetEnabled(false);
        Dialog.SetModalResult(mrOk);
    });
    Answer.SetEnabled(true);
    return Dialog.ShowModal() == mrOk;
}

// By args[0]: a modal form waits for its answer until a termination signal came ("signal"), the
// screen went ("lost"), or the program refused answers ("refused"; they are wanted again after).
// 0 when it went so.
QEL_CHILD_MAIN(ModalAfterTheEnd)
{
    display::UseHeadless(SIZE{800, 600});
    Application->Initialize();
    TForm Main(nullptr);
    WinUser::SetCloseOnSignalWindow(Main.Handle());
    if (!ModalWaits())
        return 1;
    const std::string Road = args.at(0);
    if (Road == "signal")
        std::raise(SIGTERM);
    else if (Road == "lost")
        WinUser::ReportDisplayLost();
    else
        Application->SetModalAnswers(false);
    if (ModalWaits())
        return 2;
    if (Road == "refused")
    {
        Application->SetModalAnswers(true);
        if (!ModalWaits())
            return 3;
    }
    WinUser::SetCloseOnSignalWindow(nullptr);
    return 0;
}

// Once the screen is gone nothing repaints: a paint asked for before is dropped, and a window
// that asks again on every paint no longer asks. 0 when so.
QEL_CHILD_MAIN(NoPaintAfterTheScreenWent)
{
    display::UseHeadless(SIZE{800, 600});
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 200, 150);
    auto* Picture = new control_tests::TRepaintingControl(&Form);
    Picture->SetParent(&Form);
    Picture->SetBounds(0, 0, 200, 150);
    Form.Show();
    Application->ProcessMessages();
    if (Picture->Paints == 0)
        return 1;
    WinUser::ReportDisplayLost();
    const int Before = Picture->Paints;
    Picture->Invalidate();
    for (int I = 0; I < 3; ++I)
        Application->ProcessMessages();
    MSG Msg;
    return Picture->Paints != Before ? 2 : PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE) ? 3 : 0;
}
} // namespace

// Nobody is there to answer once a termination signal came or the screen went, nor once the
// program refuses answers because it is on its way out: a modal form returns at once then.
TEST(TerminationSignal, ModalFormsStopWaitingForAnswers)
{
    for (const char* Road : {"signal", "lost", "refused"})
        EXPECT_EQ(testing_support::RunChild("ModalAfterTheEnd", {Road}), 0) << Road;
}

TEST(TerminationSignal, NothingRepaintsOnceTheScreenIsGone)
{
    EXPECT_EQ(testing_support::RunChild("NoPaintAfterTheScreenWent"), 0);
}

TEST(TerminationSignal, ClosesTheMainFormOrEndsTheLoop)
{
    for (const int Signal : {SIGTERM, SIGINT})
        for (const char* Form : {"form", "none"})
            EXPECT_EQ(testing_support::RunChild("SignalTheApplicationLoop", {std::to_string(Signal), Form}), 0)
                << "signal " << Signal << ", main form: " << Form;
}

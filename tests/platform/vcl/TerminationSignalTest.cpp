// Ctrl+C and kill while the application loop runs: the main form closes as its close command does
// and the loop ends; without a main form the loop ends. Each case runs in a child process, which
// the signal would otherwise end.

#include "support/ChildProcess.h"

#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TTimer.h"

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
} // namespace

TEST(TerminationSignal, ClosesTheMainFormOrEndsTheLoop)
{
    for (const int Signal : {SIGTERM, SIGINT})
        for (const char* Form : {"form", "none"})
            EXPECT_EQ(testing_support::RunChild("SignalTheApplicationLoop", {std::to_string(Signal), Form}), 0)
                << "signal " << Signal << ", main form: " << Form;
}

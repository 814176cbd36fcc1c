// A click on a close button or Alt+F4 while a step waits holding the user's input, each case in a
// child process with a main form and the application loop: the application asks OnCloseInput
// about the queued click or key, and one that asks to close closes the main form inside the wait,
// through the application's window, instead of once the wait is over. A click that asks nothing
// waits for the wait's end as before.

#include "ControlTestSupport.h"
#include "support/ChildProcess.h"
#include "support/WithheldDeadline.h"

#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomControl.h"
#include "vcl/TForm.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/MessageQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
class TClickable : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
};

void ClickAt(TControl* Control)
{
    const TPoint P = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
}

// A step clicked on the main form waits holding input; 1 s into it the user clicks another
// button and then, by args[0], the close button ("click"), presses Alt+F4 ("keys") or only the
// other button ("none"), and the wait ends 2 s later. Exit code 0 when the main form closed inside
// the wait for a close (and after it otherwise), the other button's click never ran inside the
// wait and the application was asked about the close's click or key as it was given; what went
// wrong otherwise.
QEL_CHILD_MAIN(CloseAskedDuringAHeldWait)
{
    const std::string Road = args.at(0);
    display::UseHeadless(SIZE{800, 600});
    Application->Initialize();
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetBounds(100, 100, 400, 200);
    auto MakeButton = [&](int Left) {
        auto* Button = new TClickable(Main);
        Button->SetParent(Main);
        Button->SetBounds(Left, 20, 60, 30);
        return Button;
    };
    TClickable* Step = MakeButton(10);
    TClickable* Other = MakeButton(100);
    TClickable* Close = MakeButton(300);
    bool Waiting = false, ClosedInside = false, OtherInside = false, AskedRight = false;
    Main->OnClose = [&](TObject*, TCloseAction&) { ClosedInside = Waiting; };
    Other->OnClick = [&](TObject*) { OtherInside = OtherInside || Waiting; };
    Close->OnClick = [&](TObject*) { Main->Close(); };
    Application->OnCloseInput = [&](const TWaitingInput& Input) {
        if (Input.Click)
        {
            const TPoint Centre = Close->ClientToScreen(TPoint(30, 15));
            const bool OnClose = Input.Press == Centre && Input.Release == Centre;
            AskedRight = AskedRight || OnClose;
            return OnClose;
        }
        const bool AltF4 = Input.Key == VK_F4 && Input.Shift.Contains(ssAlt);
        AskedRight = AskedRight || AltF4;
        return AltF4;
    };
    TTimer User(nullptr);
    User.SetEnabled(false);
    User.SetInterval(1000);
    User.SetOnTimer([&](TObject*) {
        User.SetEnabled(false);
        ClickAt(Other);
        if (Road == "click")
            ClickAt(Close);
        else if (Road == "keys")
        {
            WinInput::InjectKey(VK_MENU, true);
            WinInput::InjectKey(VK_F4, true);
            WinInput::InjectKey(VK_F4, false);
            WinInput::InjectKey(VK_MENU, false);
        }
    });
    Step->OnClick = [&](TObject*) {
        Waiting = true;
        User.SetEnabled(true);
        // The wait ends 2 s after the user's input (and the time the machine withheld meanwhile).
        std::optional<testing_support::WithheldDeadline> Left;
        while (!(Left && Left->Passed()) && !Application->Terminated())
        {
            Application->ProcessMessagesButInput();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            if (!Left && !User.Enabled())
                Left.emplace(std::chrono::seconds(2));
        }
        Waiting = false;
        // Without a close the loop ends once the other click has been taken.
        if (Road == "none")
            ClickAt(Close);
    };
    TTimer Starter(nullptr);
    Starter.SetInterval(100);
    Starter.SetOnTimer([&](TObject*) {
        Starter.SetEnabled(false);
        ClickAt(Step);
    });
    Starter.SetEnabled(true);
    Application->Run();
    if (OtherInside)
        return 2;
    if (Road == "none")
        return ClosedInside ? 3 : 0;
    if (!AskedRight)
        return 4;
    return ClosedInside ? 0 : 5;
}

TEST(CloseInput, ACloseClickOrKeyHeldByAWaitClosesTheMainFormInsideIt)
{
    for (const char* Road : {"click", "keys", "none"})
    {
        SCOPED_TRACE(Road);
        EXPECT_EQ(testing_support::WaitChildFor(testing_support::SpawnChild("CloseAskedDuringAHeldWait", {Road}), 60),
                  0);
    }
}
} // namespace

#include "display/Display.h"
#include "vcl/TApplication.h"
#include "win/Activation.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class ScreenFormTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
    void TearDown() override { Application->ProcessMessages(); }
};

TEST_F(ScreenFormTest, IsFoundByItsWindowClass)
{
    auto Form = std::make_unique<TfrmScreen>(nullptr);
    Form->Show();
    EXPECT_EQ(WinUser::FindLocalWindow("TfrmScreen", nullptr), Form->Handle());
}

// A minimised, hidden screen window comes back shown, restored and in front on the hand-over
// message; the same message number with another lParam changes nothing.
TEST_F(ScreenFormTest, RestoreMessageBringsTheWindowBack)
{
    auto Other = std::make_unique<TForm>(nullptr);
    auto Form = std::make_unique<TfrmScreen>(nullptr);
    Form->Show();
    Form->SetWindowState(wsMinimized);
    Form->Hide();
    Other->Show();
    SetForegroundWindow(Other->Handle());

    SendMessage(Form->Handle(), WM_RESTOREINSTANCE, 0, 75);
    EXPECT_FALSE(Form->Visible());

    SendMessage(Form->Handle(), WM_RESTOREINSTANCE, 0, RESTOREINSTANCE_LPARAM);
    EXPECT_TRUE(Form->Visible());
    EXPECT_FALSE(IsIconic(Form->Handle()));
    EXPECT_EQ(GetForegroundWindow(), Form->Handle());
}
} // namespace

// The controls demo form rendered headless: it is built from the installed skins and credits,
// and both of its pictures are written.

#include "TControlsDemoForm.h"

#include "controls/TKVDDocumentView.h"
#include "controls/TKVDFormShadow.h"
#include "controls/TKVDMultyTrim.h"
#include "display/Display.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#ifdef QEL_APP_DIR
TEST(ControlsDemoForm, ShowsTheControlsAndWritesItsPictures)
{
    // The clock and the root folder are declared before the form, so they are still there while
    // the form is built, pumped and destroyed.
    WinKernel::FakeClock Clock;
    testing_support::ScopedTestRoot Root;
    display::UseHeadless(SIZE{1280, 800});
    auto Form = std::make_unique<TControlsDemoForm>(nullptr, QEL_APP_DIR);
    Form->Show();
    Form->ShowShadowForm();
    // Time moves only through the fake clock: five steps of 25, 125 in all, with the messages
    // handled after each step so that work due by then runs without real waiting.
    for (int I = 0; I < 5; ++I)
    {
        Clock.Advance(25);
        Application->ProcessMessages();
    }
    EXPECT_TRUE(Form->Volume->Skinned());
    EXPECT_TRUE(Form->Play->Skinned());
    EXPECT_EQ(Form->Credits->LastParseStatus(), 0);
    EXPECT_GT(Form->Credits->TextHeight(), 200);
    EXPECT_GT(Form->Shadow->AlphaBuffer().size(), 0u);
    const std::string Shot = Root.Path() + "/program_controls_demo.png";
    const std::string ShadowShot = Root.Path() + "/program_controls_demo_shadow.png";
    // Both writes are asserted, since file_size below throws when the file does not exist.
    ASSERT_TRUE(display::SaveWindowImage(Form->Handle(), Shot));
    ASSERT_TRUE(Form->SaveShadowPicture(ShadowShot));
    EXPECT_GT(std::filesystem::file_size(Shot), 5000u);
    EXPECT_GT(std::filesystem::file_size(ShadowShot), 500u);
    // QEL_CONTROLS_DEMO_SHOTS names a folder to keep copies for people to look at.
    if (const char* Keep = std::getenv("QEL_CONTROLS_DEMO_SHOTS"))
        for (const std::string& File : {Shot, ShadowShot})
            std::filesystem::copy_file(File, std::string(Keep) + "/" + std::filesystem::path(File).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    // The form goes first and the queue is pumped once more, so messages left over from its
    // destruction are handled while the clock and root still exist.
    Form.reset();
    Application->ProcessMessages();
}
#endif

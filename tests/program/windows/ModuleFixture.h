#pragma once
// The data module on the installed skins, without windows, for tests of the windows the screen
// window opens (the full-screen bar, the About box); a test clock when a test asks for one.

#include "controls/SkinDataKinds.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "windows/AppWindowTargets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screen_windows_test
{
class ModuleFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        CanStart = true;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", AppDir() + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
    }

    void TearDown() override
    {
        Module.reset();
        AppDataModule = nullptr;
        testing_support::PumpApplication();
    }

    static std::string AppDir() { return QEL_APP_DIR; }

    testing_support::ScopedTestRoot Root;
    TAppWindowTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
};
} // namespace screen_windows_test

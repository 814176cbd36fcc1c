// The program's own version block, which the About box reads.

#include "controls/SkinDataKinds.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "skin/TspSkinStdLabel.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "utils/QELUTILSVersion.h"
#include "windows/TFormAbout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
bool EndsWith(const std::string& Text, const std::string& End)
{
    return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

// The About box made for the program, as the screen window makes it (the data module on the
// installed skins), reading the program's file instead of the running test's.
class ProgramVersion : public ::testing::Test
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
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, nullptr);
        AppDataModule = Module.get();
    }

    void TearDown() override
    {
        Module.reset();
        AppDataModule = nullptr;
        testing_support::PumpApplication();
    }

    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TAppDataModule> Module;
};

// The About box's title, version line and copyright line show the texts of the program's version
// block; none of them is missing from it (a missing text reads "0.0.0.0").
TEST_F(ProgramVersion, HoldsTheTextsOfTheAboutBox)
{
    TFormAbout Box(nullptr, QEL_PROGRAM);
    Box.Show();
    testing_support::PumpApplication();
    const struct
    {
        const char* Line;
        String Shown;
        const char* Key;
    } Lines[] = {
        {"title", Box.Caption(), "ProductName"},
        {"version", Box.labVersion->Caption(), "FileVersion"},
        {"copyright", Box.labCopyright->Caption(), "LegalCopyright"},
    };
    for (const auto& L : Lines)
    {
        const String Text = QELUTILS::GetVersionInfo(QEL_PROGRAM, L.Key);
        EXPECT_NE(Text, "0.0.0.0") << L.Key;
        EXPECT_TRUE(EndsWith(L.Shown, " " + Text) || L.Shown == Text) << L.Line << ": " << L.Shown;
        EXPECT_EQ(L.Shown.find("0.0.0.0"), String::npos) << L.Line << ": " << L.Shown;
    }
    EXPECT_EQ(Box.labCopyright->Caption(), QELUTILS::GetVersionInfo(QEL_PROGRAM, "LegalCopyright"));
    Box.Close();
}
} // namespace

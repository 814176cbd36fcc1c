#pragma once
// The scheduler windows' test fixture: a headless screen, the data module with the installed
// skins, a small favourites list, and a driver for modal windows: steps run one per idle turn of
// the innermost modal loop, each on the window then on top (a message box before the editor).

#include "controls/SkinDataKinds.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CChannelList.h"
#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TScreen.h"
#include "windows/AppWindowTargets.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace scheduler_tests
{
using TModalStep = std::function<void(TCustomForm* top)>;

class SchedulerWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        QELRegistry machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();

        // DVB-T favourites: positions 0-3 with `index` 2, -1, 0, 1.
        Channels.SetDevice("Tuner", 2 | (3 << 8));
        Channels.SelectGroup(1);
        const char* names[] = {"Third", "Unsorted", "First", "Second"};
        const int indexes[] = {2, -1, 0, 1};
        for (int i = 0; i < 4; ++i)
        {
            _tagChannel* channel = Channels.NewChannel();
            channel->name = names[i];
            channel->index = indexes[i];
            channel->uid = 100 + i;
        }
    }

    void TearDown() override
    {
        Application->OnIdle = nullptr;
        Module.reset();
        AppDataModule = nullptr;
        testing_support::PumpApplication();
    }

    // The visible message box, else the visible form of that class.
    template <class TWindow>
    static TCustomForm* TopWindow()
    {
        for (int i = Screen->FormCount() - 1; i >= 0; --i)
            if (auto* box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(i)); box && box->Visible())
                return box;
        for (int i = Screen->FormCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<TWindow*>(Screen->Forms(i)); form && form->Visible())
                return form;
        return nullptr;
    }

    // Runs show (which opens a modal window) while the steps act; a window still open long after
    // the last step is closed with -1.
    template <class TWindow, class TShow>
    static auto RunModal(TShow show, std::vector<TModalStep> steps)
    {
        size_t next = 0;
        int spare = 0;
        Application->OnIdle = [&](TObject*, bool& done) {
            done = false;
            TCustomForm* top = TopWindow<TWindow>();
            if (!top)
                return;
            if (next < steps.size())
                steps[next++](top);
            else if (++spare > 200)
                top->SetModalResult(-1);
        };
        auto result = show();
        Application->OnIdle = nullptr;
        EXPECT_EQ(next, steps.size()) << "the window closed before every step ran";
        return result;
    }

    // Where screenshots go: QEL_SCREENSHOT_DIR when set, else the test folder.
    std::string ScreenshotPath(const char* name) const
    {
        const char* keep = std::getenv("QEL_SCREENSHOT_DIR");
        return (keep ? std::string(keep) : Root.Path()) + "/" + name;
    }

    testing_support::ScopedTestRoot Root;
    TAppWindowTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
    CChannelList Channels;
};
} // namespace scheduler_tests

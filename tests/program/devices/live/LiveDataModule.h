#pragma once
// The program's data module beside a live tuner rig, for the device dialogs: the installation's
// skins, no windows, and the current tuner's device record as a test sets it. Header-only.

#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "display/Display.h"
#include "vcl/TApplication.h"

#include <cstdint>
#include <memory>
#include <string>

namespace live_test
{
class LiveDataModule
{
public:
    LiveDataModule()
    {
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        FModule = std::make_unique<TAppDataModule>(nullptr, nullptr);
        AppDataModule = FModule.get();
    }
    ~LiveDataModule()
    {
        Application->OnIdle = nullptr;
        FModule.reset();
        AppDataModule = nullptr;
    }
    LiveDataModule(const LiveDataModule&) = delete;
    LiveDataModule& operator=(const LiveDataModule&) = delete;

    TAppDataModule& Module() { return *FModule; }
    // The device record of the started tuner: its type word (type in bits 0-7, subtype in 8-15).
    void UseTuner(const String& Name, int TypeWord)
    {
        FModule->DeviceInfo.Type = TypeWord & 0xFF;
        FModule->DeviceInfo.TypeWord = TypeWord;
        FModule->DeviceInfo.Name = Name;
    }

    // Where pictures of the windows go: $QEL_SCREENSHOT_DIR when set, else Fallback.
    static std::string ScreenshotPath(const std::string& Fallback, const std::string& Name)
    {
        const char* Keep = std::getenv("QEL_SCREENSHOT_DIR");
        return (Keep ? std::string(Keep) : Fallback) + "/" + Name;
    }

private:
    std::unique_ptr<TAppDataModule> FModule;
};
} // namespace live_test

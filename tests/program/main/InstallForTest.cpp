/*
 * Writes the installation values to the machine hive and reads values back from the current user's
 * hive, both under the same program key, with a new registry object on each call.
 */
#include "InstallForTest.h"

#include "core/DataModule.h"
#include "core/QELRegistry.h"

namespace program_test
{
void InstallAt(const std::string& AppPath)
{
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    Machine.WriteString("AppPath", AppPath);
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
}

std::string UserRecordPath()
{
    return QELRegistry(HKEY_CURRENT_USER, TAppDataModule::ProgramKey).ReadString("RecordPath", "");
}
bool UserValueExists(const std::string& Name)
{
    return QELRegistry(HKEY_CURRENT_USER, TAppDataModule::ProgramKey).ValueExists(Name);
}
} // namespace program_test

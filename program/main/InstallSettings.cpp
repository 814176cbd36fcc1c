// The installation step of the program: records the installation folder ("AppPath", ending with
// a '/'), the default skin pair ("DefaultSkin") and the help file ("HelpPath", the contents page
// of the installed help; "HelpType" 1: help opens at the requested topic) under the program key
// of the machine settings, and the licence agreement the About box shows ("PathToLicence") under
// the maker's key. A value the machine settings refuse ends the step with 1, naming the value, the
// hive's file and the system's reason: an installation without its folder recorded would start as
// one whose modules are missing.
// Usage: qel_install_settings <installation folder>

#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "vcl/Exception.h"
#include "vcl/SysUtilsFiles.h"
#include "win/SystemPaths.h"

#include <cstdio>

namespace
{
// Why the store refused the value, in words for the user: the hive's file and the system's reason.
String RefusalOf(const QELRegistry& Store)
{
    String Problem = Store.WriteProblem();
    if (Problem.empty())
        Problem = Store.ReadProblem();
    if (Problem.empty())
        Problem = "Cannot write file \"" + SystemPaths::MachineHiveFile() + "\"";
    return Problem;
}

// True when written; otherwise the refusal goes to standard error.
bool Recorded(bool Written, const QELRegistry& Store, const char* Name)
{
    if (!Written)
        std::fprintf(stderr, "\"%s\" was not recorded in the machine settings. %s\n", Name, RefusalOf(Store).c_str());
    return Written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <installation folder>\n", argv[0]);
        return 2;
    }
    try
    {
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        QELRegistry Maker(HKEY_LOCAL_MACHINE, TAppDataModule::MakerKey);
        const String AppPath = IncludeTrailingPathDelimiter(ExpandFileName(argv[1]));
        const bool Done =
            Recorded(Machine.WriteString("AppPath", AppPath), Machine, "AppPath") &&
            Recorded(Machine.WriteString("HelpPath", AppPath + "Help/QELMorvik.htm"), Machine, "HelpPath") &&
            Recorded(Machine.WriteInteger("HelpType", 1), Machine, "HelpType") &&
            Recorded(Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini"), Machine, "DefaultSkin") &&
            Recorded(Maker.WriteString("PathToLicence", AppPath + "License Agreement.rtf"), Maker, "PathToLicence");
        return Done ? 0 : 1;
    }
    catch (const Exception& E)
    {
        std::fprintf(stderr, "%s\n", E.Message().c_str());
        return 1;
    }
}

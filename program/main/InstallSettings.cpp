// The installation step of the program: records the installation folder ("AppPath", ending with
// a '/'), the default skin pair ("DefaultSkin") and the help file ("HelpPath", the contents page
// of the installed help; "HelpType" 1: help opens at the requested topic) under the program key
// of the machine settings, and the licence agreement the About box shows ("PathToLicence") under
// the maker's key.
// Usage: qel_install_settings <installation folder>

#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "vcl/Exception.h"
#include "vcl/SysUtilsFiles.h"

#include <cstdio>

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
        const String AppPath = IncludeTrailingPathDelimiter(ExpandFileName(argv[1]));
        Machine.WriteString("AppPath", AppPath);
        Machine.WriteString("HelpPath", AppPath + "Help/QELMorvik.htm");
        Machine.WriteInteger("HelpType", 1);
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        QELRegistry(HKEY_LOCAL_MACHINE, TAppDataModule::MakerKey)
            .WriteString("PathToLicence", AppPath + "License Agreement.rtf");
    }
    catch (const Exception& E)
    {
        std::fprintf(stderr, "%s\n", E.Message().c_str());
        return 1;
    }
    return 0;
}

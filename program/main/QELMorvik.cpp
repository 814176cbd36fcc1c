// The program QELMorvik. QEL_DISPLAY=headless or QEL_DISPLAY=sdl chooses the display backend;
// without it SDL2 is used when a display is present.

#include "ProgramEntry.h"

#include "display/Display.h"
#include "vcl/SysUtilsParams.h"
#include "win/TerminationSignals.h"

#include <cstdio>
#include <cstdlib>

// Font configuration keeps its caches for the life of the process; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    display::Start();
    const int Code = RunProgram();
    // Without its X server the display's thread is stopped inside X for good. The close has
    // saved what it could and the modules have stopped their threads: the program ends here,
    // without the exit handlers, which would finalise the libraries under that thread.
    if (WinUser::DisplayLost())
    {
        std::fflush(nullptr);
        std::_Exit(Code);
    }
    // The display's thread ends before exit finalises the libraries it draws with.
    display::Stop();
    return Code;
}

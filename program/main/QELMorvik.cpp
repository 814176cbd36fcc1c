// The program QELMorvik. QEL_DISPLAY=headless or QEL_DISPLAY=sdl chooses the display backend;
// without it SDL2 is used when a display is present. Windows asked for on a screen that cannot be
// reached end the program with exit code 3.

#include "ProgramEntry.h"

#include "display/Display.h"
#include "vcl/SysUtilsParams.h"
#include "win/TerminationSignals.h"

#include <cstdio>
#include <cstdlib>

// Font configuration keeps its caches for the life of the process, and SDL (with the D-Bus
// connection it opens) keeps what a video start that found no screen made until SDL_Quit, which
// the program leaves to the process's end: none of that is a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libSDL2-2.0.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    // A program asked to show its windows that cannot reach a screen ends before anything starts:
    // unseen, it would run on with its tuner and take the hand-over of every later start.
    if (display::Start() != "sdl" && display::ScreenAsked())
    {
        const char* Named = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "QEL Morvik cannot show its windows: no screen can be reached on display \"%s\". "
                     "QEL_DISPLAY=headless runs it without a screen.\n",
                     Named ? Named : "");
        // An X server that ended while SDL video started left the display's thread stopped
        // inside X for good: no exit handlers under it.
        if (WinUser::DisplayLost())
        {
            std::fflush(nullptr);
            std::_Exit(3);
        }
        return 3;
    }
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

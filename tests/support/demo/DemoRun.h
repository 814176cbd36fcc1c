#pragma once

// What the demo programs share: their "--shots <folder>" and "--seconds <n>" options, starting
// the display, and the loop that shows a form, takes its picture and ends after the given time.

#include "win/WinTypes.h"

#include <functional>
#include <string>

class TForm;

namespace demo_support
{
struct TDemoOptions
{
    std::string Shots; // folder for the picture; empty: no picture
    int Seconds = 0;   // run time; 0: until the window is closed
};

// Reads the options from argv[First] on.
TDemoOptions ParseDemoOptions(int argc, char** argv, int First);

// Starts the display backend and prints which one runs. On the headless backend, where nobody
// can close a window, a run without a time ends after one second.
std::string StartDemoDisplay(TDemoOptions& Options);

// Writes a window's picture to <Folder>/<Name>, creating the folder when it is missing, and prints
// "wrote <path>" or "could not write <path>". False when the picture was not written.
bool WriteDemoShot(HWND Window, const std::string& Folder, const std::string& Name);

// Runs the application loop with Form shown: with a shots folder the form's picture is written
// to <folder>/<ShotName> once it has been drawn, and the loop ends with it unless a time was given;
// with a time the loop ends after it. Ctrl+C and kill end the loop too. Returns the
// program's exit code: 0, or 1 when the picture could not be written. With Ready the picture (and
// the end of a timed run) waits, up to 10 s, until it says the form shows what it should.
int RunDemoForm(TForm* Form, const TDemoOptions& Options, const std::string& ShotName,
                const std::function<bool()>& Ready = {});
} // namespace demo_support

#include "support/XFocus.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support
{
std::string FocusedXWindowName(const std::string& Wanted)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return "(no display)";
    std::string Name = "(none)";
    // Up to 10 s of wall time, however loaded the machine.
    const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (bool First = true; Name != Wanted && (First || std::chrono::steady_clock::now() < Limit); First = false)
    {
        if (!First)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Window Focus = 0;
        int Revert = 0;
        XGetInputFocus(X11, &Focus, &Revert);
        Name = Focus == None ? "(none)" : Focus == PointerRoot ? "(pointer root)" : "(unnamed)";
        char* Text = nullptr;
        if (Focus != None && Focus != PointerRoot && XFetchName(X11, Focus, &Text) && Text)
        {
            Name = Text;
            XFree(Text);
        }
    }
    XCloseDisplay(X11);
    return Name;
}
} // namespace testing_support

/*
 * Polls the X server over a connection of its own, asking about every 10 ms which window has the
 * input focus and reading that window's name.
 */
#include "support/XFocus.h"

#include "support/WithheldDeadline.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support
{
std::string FocusedXWindowName(const std::string& Wanted, pid_t Program)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return "(no display)";
    std::string Name = "(none)";
    WithheldDeadline Limit(std::chrono::seconds(10), Program);
    for (bool First = true; Name != Wanted && (First || !Limit.Passed()); First = false)
    {
        if (!First)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Window Focus = 0;
        int Revert = 0;
        XGetInputFocus(X11, &Focus, &Revert);
        Name = Focus == None ? "(none)" : Focus == PointerRoot ? "(pointer root)" : "(unnamed)";
        char* Text = nullptr;
        // None and PointerRoot are not window ids: fetching a name for them would raise a
        // BadWindow error, which by default ends the process.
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

// A library the X tests start the program with (LD_PRELOAD) to end its connection to the X server
// at one moment of its start, the same in every run. QEL_TEST_X_CUT names the moment: "window",
// the first window made on the server; or an extension's name, the first time a library of the
// program asks the server for that extension, through Xlib or through xcb (the connection's
// making asks for XKEYBOARD, a window's picture for MIT-SHM). The connection's socket is shut down
// there, before the call goes on, as a server that ended at that moment leaves it; a line on
// standard error says that the moment came. Never part of the installation.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/socket.h>

namespace
{
std::atomic<bool> Ended{false};

// The function this library stands in front of.
template <typename Function>
Function Next(const char* Name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, Name));
}

void EndAt(const std::string& Moment, int Socket)
{
    const char* Asked = std::getenv("QEL_TEST_X_CUT");
    if (!Asked || Moment != Asked || Ended.exchange(true))
        return;
    std::fprintf(stderr, "x-cut: the connection to the X server ends at %s\n", Moment.c_str());
    ::shutdown(Socket, SHUT_RDWR);
}
} // namespace

extern "C" {
Window XCreateWindow(Display* Dpy, Window Parent, int X, int Y, unsigned int Width, unsigned int Height,
                     unsigned int Border, int Depth, unsigned int Class, Visual* Kind, unsigned long Mask,
                     XSetWindowAttributes* Attributes)
{
    static const auto Call = Next<decltype(&XCreateWindow)>("XCreateWindow");
    EndAt("window", ConnectionNumber(Dpy));
    return Call(Dpy, Parent, X, Y, Width, Height, Border, Depth, Class, Kind, Mask, Attributes);
}

Bool XQueryExtension(Display* Dpy, const char* Name, int* Opcode, int* Event, int* Error)
{
    static const auto Call = Next<decltype(&XQueryExtension)>("XQueryExtension");
    EndAt(Name, ConnectionNumber(Dpy));
    return Call(Dpy, Name, Opcode, Event, Error);
}

xcb_query_extension_cookie_t xcb_query_extension(xcb_connection_t* Connection, uint16_t Length, const char* Name)
{
    static const auto Call = Next<decltype(&xcb_query_extension)>("xcb_query_extension");
    EndAt(std::string(Name, Length), xcb_get_file_descriptor(Connection));
    return Call(Connection, Length, Name);
}
}

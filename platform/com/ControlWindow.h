#pragma once
// The window of a windowed control: made as a child of its host's window on the thread that
// activates the control, its messages handed to the control's message map (ProcessWindowMessage),
// destroyed when the control deactivates or goes.
//
// The window class ("QELControlWindow", double clicks on) and its window procedure live in this
// library, not in the control's module, so a module that is unloaded leaves no class behind whose
// procedure pointed into it. The procedure never lets an exception out: a message map that throws
// gets the default processing for that message.

#include "win/WindowTypes.h"

namespace com
{
class ControlWindow
{
public:
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // The control's window, or null while it has none.
    HWND WindowHandle() const { return FWindow; }

    // The name of the window class of every control window.
    static const char* WindowClassName();

protected:
    ControlWindow() = default;
    // Destroys the window if it still exists.
    virtual ~ControlWindow();

    // Makes the window as a child of parent at rect (parent's client coordinates). False when it
    // exists already or cannot be made. The message map sees WM_CREATE before this returns.
    bool CreateControlWindow(HWND parent, const RECT& rect, bool visible);
    // Destroys the window; the message map sees WM_DESTROY. Only the thread that made it can.
    void DestroyControlWindow();

    // The control's message map: handles the message and returns true with its result, or
    // returns false for the default processing.
    virtual bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

private:
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND FWindow = nullptr; // touched only on the thread that made the window
};
} // namespace com

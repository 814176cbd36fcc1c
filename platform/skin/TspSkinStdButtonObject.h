#pragma once
// A caption button of a skinned form (close, maximize/restore, minimize, system menu): its
// command, its place in the window, and its state: Active while the mouse is over it, Down while
// the left button is held on it. Releasing the button while Active and Down runs the command.
// A form may put an object of its own class in place of a standard one (ReplaceButton of
// TspDynamicSkinForm) to change what a click does.

#include "vcl/ControlTypes.h"
#include "vcl/Types.h"

class TspDynamicSkinForm;

enum TspStdCommand
{
    cmClose,
    cmMaximize,
    cmMinimize,
    cmSysMenu,
    cmDefault
};

class TspSkinStdButtonObject
{
public:
    TspSkinStdButtonObject(TspDynamicSkinForm* AParent, TspStdCommand ACommand);
    virtual ~TspSkinStdButtonObject() = default;
    TspSkinStdButtonObject(const TspSkinStdButtonObject&) = delete;
    TspSkinStdButtonObject& operator=(const TspSkinStdButtonObject&) = delete;

    TspDynamicSkinForm* Parent() const { return FParent; }
    TspStdCommand Command() const { return FCommand; }

    // Where the button lies, in window coordinates (set by the form's layout).
    TRect ObjectRect;
    bool Active = false;
    bool Down = false;
    bool Enabled = true;
    bool Visible = true;

    // X and Y in window coordinates.
    virtual void MouseDown(TMouseButton Button, int X, int Y);
    virtual void MouseUp(TMouseButton Button, int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();

protected:
    // Runs the button's command on its form.
    virtual void ButtonClick();

private:
    TspDynamicSkinForm* FParent;
    TspStdCommand FCommand;
};

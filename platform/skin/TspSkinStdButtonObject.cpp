/*
 * Turns mouse events on a caption button into state changes, frame repaints and finally a command
 * on the parent form, which must not be null.
 */
#include "skin/TspSkinStdButtonObject.h"

#include "skin/TspDynamicSkinForm.h"

TspSkinStdButtonObject::TspSkinStdButtonObject(TspDynamicSkinForm* AParent, TspStdCommand ACommand)
    : FParent(AParent), FCommand(ACommand)
{}

void TspSkinStdButtonObject::MouseDown(TMouseButton Button, int, int)
{
    if (Button != mbLeft || !Enabled)
        return;
    Down = true;
    FParent->InvalidateFrame();
}

void TspSkinStdButtonObject::MouseUp(TMouseButton Button, int, int)
{
    if (Button != mbLeft)
        return;
    // Read before Down is cleared. Leaving the button keeps Down, so moving off and back before
    // the release still clicks, while releasing outside does not.
    const bool Click = Down && Active && Enabled;
    Down = false;
    FParent->InvalidateFrame();
    // Comes last, so no member is touched after the command has run.
    if (Click)
        ButtonClick();
}

void TspSkinStdButtonObject::MouseEnter()
{
    Active = true;
    FParent->InvalidateFrame();
}

void TspSkinStdButtonObject::MouseLeave()
{
    Active = false;
    FParent->InvalidateFrame();
}

void TspSkinStdButtonObject::ButtonClick()
{
    FParent->DoCommand(FCommand);
}

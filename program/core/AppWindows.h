#pragma once
// The program's windows as the core reaches them: what the actions call (TAppActionTargets) and
// the components that the data module places from the screen skin and the saved layout. The core
// includes nothing of the windows themselves: the windows layer implements this interface
// (TAppWindowTargets) and the program hands it to the data module when it creates the module.
// Everything here is called on the user-interface thread.

#include "core/AppActionTargets.h"

class TControl;
class TImage;
class TPanel;

// The control panel's components that ApplySkinLayout places; all null while the panel does not
// exist.
struct TControlPanelParts
{
    TImage* Image1 = nullptr; // the background picture
    TControl* lblTime = nullptr;
    TControl* lblRecTime = nullptr;
    TControl* lblState = nullptr;
    TControl* lblChannelName = nullptr;
    TControl* imgState = nullptr;
};

// The main window's components that ApplySkinLayout hides or places and RestoreLayout re-places;
// all null while the window does not exist.
struct TScreenWindowParts
{
    TControl* lblCaption = nullptr;
    TControl* btnMinimize = nullptr;
    TControl* btnMaximize = nullptr;
    TControl* btnClose = nullptr;
    TPanel* CapturePanel = nullptr; // carries the tuner control
};

class TAppWindows : public TAppActionTargets
{
public:
    virtual TControlPanelParts ControlPanelParts() = 0;
    virtual TScreenWindowParts ScreenWindowParts() = 0;
};

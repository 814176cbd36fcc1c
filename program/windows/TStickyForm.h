#pragma once
// The base of the program's four docking windows. Each keeps one handler field per window
// message that window docking takes over (WM_WINDOWPOSCHANGING, WM_SYSCOMMAND, WM_EXITSIZEMOVE);
// while a field is set, its message goes to that handler alone and never to the class library.

#include "core/StickyWindowHandlers.h"
#include "vcl/TForm.h"

class TStickyForm : public TForm
{
public:
    explicit TStickyForm(TComponent* AOwner);

    // The three handler fields, for registering the window with the docking manager.
    const _tagStickyWindowHandlers* StickyHandlers() const { return &FStickyHandlers; }

    TStickyMessageHandler OnWindowPosChangingHandler;
    TStickyMessageHandler OnSysCommandHandler;
    TStickyMessageHandler OnExitSizeMoveHandler;

protected:
    void Dispatch(TMessage& Message) override;

private:
    _tagStickyWindowHandlers FStickyHandlers;
};

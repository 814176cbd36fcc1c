/*
 * Routes three window messages to replaceable handlers before the form sees them. Dispatch picks
 * the field for the message; an empty field, like any other message, falls through to TForm.
 */
#include "windows/TStickyForm.h"

#include "win/WindowMessages.h"

TStickyForm::TStickyForm(TComponent* AOwner) : TForm(AOwner)
{
    // The table holds the fields' addresses, so a handler assigned later is seen through it too.
    FStickyHandlers.OnWindowPosChanging = &OnWindowPosChangingHandler;
    FStickyHandlers.OnSysCommand = &OnSysCommandHandler;
    FStickyHandlers.OnExitSizeMove = &OnExitSizeMoveHandler;
}

void TStickyForm::Dispatch(TMessage& Message)
{
    TStickyMessageHandler* Field = nullptr;
    switch (Message.Msg)
    {
    case WM_WINDOWPOSCHANGING:
        Field = &OnWindowPosChangingHandler;
        break;
    case WM_SYSCOMMAND:
        Field = &OnSysCommandHandler;
        break;
    case WM_EXITSIZEMOVE:
        Field = &OnExitSizeMoveHandler;
        break;
    default:
        break;
    }
    // Without a window yet, the handler gets a null handle.
    if (Field && *Field)
    {
        (*Field)(HandleAllocated() ? Handle() : nullptr, Message);
        return;
    }
    TForm::Dispatch(Message);
}

#include "windows/TNewTitleButton.h"

#include "skin/TspDynamicSkinForm.h"

#include <memory>

TNewTitleButton::TNewTitleButton(TspDynamicSkinForm* AParent, TspStdCommand ACommand)
    : TspSkinStdButtonObject(AParent, ACommand)
{}

void TNewTitleButton::ButtonClick()
{
    // The form's own command (maximise) is not run; the owner decides what a click does.
    if (OnClick)
        OnClick(nullptr);
}

TNewTitleButton* TNewTitleButton::ReplaceMaximize(TspDynamicSkinForm* Form, const TNotifyEvent& Click)
{
    if (!Form)
        return nullptr;
    for (int I = 0; I < Form->ButtonCount(); ++I)
    {
        TspSkinStdButtonObject* Old = Form->Buttons(I);
        if (Old->Command() != cmMaximize)
            continue;
        auto Button = std::make_unique<TNewTitleButton>(Form, cmMaximize);
        // The new button takes over the place and state of the one it replaces.
        Button->ObjectRect = Old->ObjectRect;
        Button->Enabled = Old->Enabled;
        Button->Visible = Old->Visible;
        Button->OnClick = Click;
        TNewTitleButton* Result = Button.get();
        Form->ReplaceButton(I, std::move(Button));
        return Result;
    }
    return nullptr;
}

#pragma once
// The screen window's maximise caption button: a standard caption button of the skinned form
// whose own maximise never happens; a left-button release on it (while the pointer is still on
// it) runs its click closure instead, which the screen window binds to the full-screen action.

#include "skin/TspSkinStdButtonObject.h"
#include "vcl/Closure.h"

class TNewTitleButton : public TspSkinStdButtonObject
{
public:
    TNewTitleButton(TspDynamicSkinForm* AParent, TspStdCommand ACommand);

    TNotifyEvent OnClick;

    // Puts a TNewTitleButton in place of the form's first cmMaximize button, its click running
    // Click; null when the form shows no maximise button.
    static TNewTitleButton* ReplaceMaximize(TspDynamicSkinForm* Form, const TNotifyEvent& Click);

protected:
    void ButtonClick() override;
};

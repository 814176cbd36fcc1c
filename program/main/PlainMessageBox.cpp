/*
 * Writes a message to standard error and, only on the SDL backend, shows it in a dialog; the
 * exception variant completes the sentence first.
 */
#include "PlainMessageBox.h"

#include "core/AppConstants.h"
#include "display/Display.h"
#include "vcl/TApplication.h"
#include "vcl/TDialogMessageForm.h"

#include <cstdio>

void ShowPlainMessageBox(const String& Text)
{
    std::fprintf(stderr, "%s\n", Text.c_str());
    std::fflush(stderr);
    // Nobody can answer a box on the headless backend.
    if (display::Start() != "sdl")
        return;
    const String Title = Application && !Application->Title().empty() ? Application->Title()
                                                                      : String(AppConstants::ApplicationTitle);
    TDialogMessageForm::Ask(Title, Text, false);
}

void ShowExceptionMessageBox(const String& Message)
{
    String Text = Message;
    // A final 'd' (100) gets a full stop; '!' (33) does not. The cast makes bytes from 128 up
    // count as above '.'.
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    ShowPlainMessageBox(Text);
}

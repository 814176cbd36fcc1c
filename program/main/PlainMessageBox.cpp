#include "PlainMessageBox.h"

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
    const String Title = Application && !Application->Title().empty() ? Application->Title() : String("QEL Morvik");
    TDialogMessageForm::Ask(Title, Text, false);
}

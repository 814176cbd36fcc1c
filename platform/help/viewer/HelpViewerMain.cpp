// The stand-alone help viewer: "hh <help file>::/<page>" shows the page in the user's browser.
// It resolves the topic to a page of the help folder and becomes the user's opener (xdg-open, or
// the program named by QEL_OPENER) with that page as its one argument. Exits with 2 when the help
// file does not exist and 127 when the opener cannot be started; nothing is shown then.

#include "help/HelpTopic.h"
#include "win/Shell.h"

#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string page = HelpTopic::ResolvePage(argv[1]);
    if (page.empty())
        return 2;
    // The opener must not take a relative page for an option.
    if (page.front() == '-')
        page = "./" + page;
    const std::string opener = Launcher::Opener();
    char* const arguments[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(page.c_str()), nullptr};
    execvp(opener.c_str(), arguments);
    return 127;
}

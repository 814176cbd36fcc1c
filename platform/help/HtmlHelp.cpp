/*
 * Holds one process-wide function pointer in an atomic, so Install and Load may run on different
 * threads.
 */
#include "help/HtmlHelp.h"

#include <atomic>

namespace
{
std::atomic<HTMLHELPPROC> InstalledControl{nullptr};
}

namespace HtmlHelpControl
{
void Install(HTMLHELPPROC proc)
{
    InstalledControl.store(proc);
}

HTMLHELPPROC Load()
{
    return InstalledControl.load();
}
} // namespace HtmlHelpControl

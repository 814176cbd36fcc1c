#pragma once
// Showing a capture filter's property pages, as both server wrappers do: the page source lists
// its pages (ISpecifyPropertyPages::GetPages) and the platform's property frame shows them, owned
// by the window, at 230, 30, without a caption, for the filter alone, in the program's form skin.

#include "win/WinTypes.h"

struct IUnknown;

namespace devices
{
// True when the source listed at least one page and the frame call succeeded (false, too, when
// no frame is installed). Takes no reference of its own on either object.
bool ShowPropertyFrame(HWND Owner, IUnknown* Filter, IUnknown* PageSource);
} // namespace devices

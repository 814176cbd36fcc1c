#pragma once
// The fontconfig configuration all text of this layer is drawn with: the project's own, not the
// machine's, so that fonts installed for other programs, their aliases and a user's settings
// change nothing. It offers only the families of ProjectFontFamilies (from the machine's font
// folder and its caches) and the rendering rules the drawing relies on.

#include "win/WinTypes.h"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

// GLib defines TRUE and FALSE as macros; the platform's own constants are meant.
#undef TRUE
#undef FALSE

namespace gdi
{
// The configuration, built on first use and kept for the life of the process. Null when
// fontconfig cannot build it (Pango then uses the machine's).
FcConfig* ProjectFontConfig();

// The calling thread's Pango font map, set to ProjectFontConfig. Pango font maps belong to one
// thread; this is also the map pango_cairo_create_layout uses on that thread.
PangoFontMap* ThreadFontMap();
} // namespace gdi

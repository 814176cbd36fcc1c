#pragma once
// The program's own cursor pictures, registered under the resource names the controls load them
// by: the track bar's "IDC_HAND", "IDC_MOVEV", "IDC_MOVER", "IDC_MOVEL", "IDC_MOVEH",
// "IDC_CLOSEHAND", "IDC_MOVELB", "IDC_MOVERB", "IDC_MOVE", "IDC_MOVE2", the scale slider's
// "IDC_ZOOM" and the document view's
// "CURSOR_HAND4" and "CURSOR_FIST4". The platform keeps no resources in the program file, so the
// pictures are drawn here and registered once, on first use.

#include "win/WindowTypes.h"

// The cursor registered under Name (registering all of them first); null for another name.
HCURSOR LoadControlCursor(const char* Name);

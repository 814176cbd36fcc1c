#pragma once
// The system's alert sounds. MessageBeep hands the sound to the display backend, which plays it
// where there is audio (nothing is heard without one); the window layer counts the beeps so that
// a test can see one was given.

#include "win/WinTypes.h"

// Sounds the alert of the given kind (a message-box icon kind, 0 the default sound, 0xFFFFFFFF a
// plain beep); always TRUE.
BOOL MessageBeep(UINT uType);

namespace WinUser
{
// The number of MessageBeep calls in this process.
unsigned MessageBeepCount();
} // namespace WinUser

#pragma once
// SystemParametersInfo for the screen saver only: whether it is active and its idle time-out.
// With a display backend that has a screen-saver switch (SDL) the active flag is that switch,
// which holds only while this program runs; otherwise (headless) both values are a model kept in
// the process, active with a time-out of 600 seconds. The user's desktop settings are never
// written; SPIF_UPDATEINIFILE and SPIF_SENDCHANGE are ignored.

#include "win/WinTypes.h"

constexpr UINT SPI_GETSCREENSAVETIMEOUT = 0x000E;
constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;
constexpr UINT SPI_SETSCREENSAVEACTIVE = 0x0011;

// SPI_GETSCREENSAVEACTIVE writes a BOOL to pvParam, SPI_GETSCREENSAVETIMEOUT a UINT (seconds),
// SPI_SETSCREENSAVEACTIVE takes uiParam (0 or not). FALSE for any other action or a null pointer.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

namespace WinScreenSaver
{
// Test hook of the model: the active flag and the time-out the headless model reports.
void SetModel(bool active, UINT timeoutSeconds);
// How many times SPI_SETSCREENSAVEACTIVE was carried out in this process.
unsigned SwitchCount();
} // namespace WinScreenSaver

/*
 * Answers from fixed pixel sizes and counts, except for the screen's extents, which are read from
 * WinUser::ScreenSize at each call.
 */
#include "win/SystemMetrics.h"

#include "win/Monitors.h"

int GetSystemMetrics(int nIndex)
{
    const SIZE screen = WinUser::ScreenSize();
    switch (nIndex)
    {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.cy;
    case SM_CYFULLSCREEN:
        // Leaves out the caption height, the same 23 that SM_CYCAPTION returns: a 1080-pixel
        // screen gives 1057.
        return screen.cy - 23;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXMIN:
        return 136;
    case SM_CYMIN:
        return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    // SM_SWAPBUTTON and the virtual screen's origin also end here, where 0 is a real answer:
    // buttons not swapped, origin at 0.
    default:
        return 0;
    }
}

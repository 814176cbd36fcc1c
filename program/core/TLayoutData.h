#pragma once
// The places of the four windows as the registry value "ShowData" keeps them: exactly 40 bytes,
// ten little-endian 32-bit words. Word 0 holds the screen width (low 16 bits) and height (high);
// words 1-8 the left/top (signed 16 bits each) and width/height (unsigned 16 bits each) of the
// main window, control panel, channels window and snapshots window; word 9 the flags: bit 0
// always 1, bit 1 controls shown, bit 2 favourites shown, bit 3 snapshots shown.

#include "vcl/Types.h"

#include <cstdint>
#include <vector>

struct TLayoutData
{
    // The layout used when none was saved: the main window 454 x 394 centred in the work area
    // (by its size, not offset by its origin) and raised by the control panel's height, the
    // control panel under it, the channels window right of it and the snapshots window left of
    // it; controls and favourites shown, snapshots not.
    static TLayoutData Defaults(const TRect& WorkArea, int ControlWidth, int ControlHeight);

    // Reads a saved value; false (and nothing changed) unless it is exactly 40 bytes long.
    bool Read(const std::vector<std::uint8_t>& Bytes);
    std::vector<std::uint8_t> Write() const;

    // Takes the flags of a saved layout and, when it was saved at this screen size, each of its
    // rectangles that intersects the screen once the saved layout is moved as KeepPanelsOn moves
    // it (so that a window left wholly off the screen beside the others comes back beside them).
    void TakeSaved(const TLayoutData& Saved, int ScreenWidth, int ScreenHeight, const TRect& WorkArea);

    // Keeps the panels that open beside the main window whole on the work area: when an open
    // panel lies partly off it (the windows were dragged to the screen's edge), the whole layout
    // moves as far as the open panels need, so that they stay beside the main window; a panel
    // that still does not fit (the open panels together are larger than the work area) moves
    // onto the work area alone.
    void KeepPanelsOn(const TRect& WorkArea);

    // How far the whole layout moves so that the open panels lie whole on the work area; none
    // when they all do, or when together they are larger than it.
    TPoint OpenPanelsShift(const TRect& WorkArea) const;

    int ScreenWidth = 0;
    int ScreenHeight = 0;
    TRect Main;
    TRect Control;
    TRect Channels;
    TRect Snapshots;
    bool ShowControls = true;
    bool ShowFavorites = true;
    bool ShowSnapshots = false;
};

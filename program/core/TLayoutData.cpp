/*
 * Converts the places of the four windows to and from the packed words of the saved value, and
 * fits such a layout to the current screen. Read and Write mirror each other through the small
 * pack and unpack helpers. Defaults gives a layout to start from, and TakeSaved lays the usable
 * parts of a saved one over whatever the object already holds. OpenPanelsShift works out one
 * common move from the shown panels, which TakeSaved applies to a copy and KeepPanelsOn to the
 * object itself.
 */
#include "core/TLayoutData.h"

#include "core/RegistryBytes.h"

#include "win/Rects.h"

#include <utility>

namespace
{
constexpr std::size_t WordCount = 10;

// Masking keeps a negative Low from spilling into the upper half: -8 is kept as 0xFFF8, which
// LowSigned turns back into -8.
std::uint32_t Pack(int Low, int High)
{
    return (static_cast<std::uint32_t>(Low) & 0xFFFFu) | ((static_cast<std::uint32_t>(High) & 0xFFFFu) << 16);
}

int LowSigned(std::uint32_t Word)
{
    return static_cast<std::int16_t>(Word & 0xFFFFu);
}

int HighSigned(std::uint32_t Word)
{
    return static_cast<std::int16_t>(Word >> 16);
}

int LowUnsigned(std::uint32_t Word)
{
    return static_cast<int>(Word & 0xFFFFu);
}

int HighUnsigned(std::uint32_t Word)
{
    return static_cast<int>(Word >> 16);
}

TRect RectFromWords(std::uint32_t Place, std::uint32_t Size)
{
    const int Left = LowSigned(Place);
    const int Top = HighSigned(Place);
    return TRect(Left, Top, Left + LowUnsigned(Size), Top + HighUnsigned(Size));
}

bool IntersectsScreen(const TRect& R, int ScreenWidth, int ScreenHeight)
{
    RECT Screen{0, 0, ScreenWidth, ScreenHeight};
    RECT Common{};
    // Rectangles that only touch the screen's edge, and empty ones, do not count as intersecting.
    return IntersectRect(&Common, &R, &Screen) != FALSE;
}
} // namespace

TLayoutData TLayoutData::Defaults(const TRect& WorkArea, int ControlWidth, int ControlHeight)
{
    TLayoutData Layout;
    // On a 1920 x 1040 work area with a control panel 100 high this gives left 733 and top 323 -
    // 100 = 223.
    const int MainLeft = (WorkArea.right - WorkArea.left - 454) / 2;
    const int MainTop = (WorkArea.bottom - WorkArea.top - 394) / 2 - ControlHeight;
    Layout.Main = TRect(MainLeft, MainTop, MainLeft + 454, MainTop + 394);
    const TRect& M = Layout.Main;
    Layout.Control = TRect(M.left, M.bottom + 2, M.left + ControlWidth, M.bottom + 2 + ControlHeight);
    // Both side windows are 202 wide with a gap of 2, and end level with the bottom of the control
    // panel.
    Layout.Channels = TRect(M.right + 2, M.top, M.right + 204, M.bottom + ControlHeight + 2);
    Layout.Snapshots = TRect(M.left - 204, M.top, M.left - 2, M.bottom + ControlHeight + 2);
    return Layout;
}

bool TLayoutData::Read(const std::vector<std::uint8_t>& Bytes)
{
    if (Bytes.size() != WordCount * 4)
        return false;
    std::uint32_t Words[WordCount];
    for (std::size_t i = 0; i < WordCount; ++i)
        Words[i] = RegistryBytes::WordAt(Bytes, i * 4);
    ScreenWidth = LowUnsigned(Words[0]);
    ScreenHeight = HighUnsigned(Words[0]);
    Main = RectFromWords(Words[1], Words[2]);
    Control = RectFromWords(Words[3], Words[4]);
    Channels = RectFromWords(Words[5], Words[6]);
    Snapshots = RectFromWords(Words[7], Words[8]);
    ShowControls = (Words[9] & 2u) != 0;
    ShowFavorites = (Words[9] & 4u) != 0;
    ShowSnapshots = (Words[9] & 8u) != 0;
    return true;
}

std::vector<std::uint8_t> TLayoutData::Write() const
{
    // The order must match Read. With controls and favourites shown and snapshots hidden the last
    // word is 1 + 2 + 4 = 7.
    const std::uint32_t Words[WordCount] = {
        Pack(ScreenWidth, ScreenHeight),
        Pack(Main.left, Main.top),
        Pack(Main.Width(), Main.Height()),
        Pack(Control.left, Control.top),
        Pack(Control.Width(), Control.Height()),
        Pack(Channels.left, Channels.top),
        Pack(Channels.Width(), Channels.Height()),
        Pack(Snapshots.left, Snapshots.top),
        Pack(Snapshots.Width(), Snapshots.Height()),
        1u | (ShowControls ? 2u : 0u) | (ShowFavorites ? 4u : 0u) | (ShowSnapshots ? 8u : 0u),
    };
    std::vector<std::uint8_t> Bytes;
    Bytes.reserve(WordCount * 4);
    for (std::uint32_t Word : Words)
        RegistryBytes::PutWord(Bytes, Word);
    return Bytes;
}

void TLayoutData::TakeSaved(const TLayoutData& Saved, int CurrentWidth, int CurrentHeight, const TRect& WorkArea)
{
    ShowControls = Saved.ShowControls;
    ShowFavorites = Saved.ShowFavorites;
    ShowSnapshots = Saved.ShowSnapshots;
    // At another screen size the flags are still taken, but the four rectangles stay as they were
    // before the call, so they must already hold usable places.
    if (Saved.ScreenWidth != CurrentWidth || Saved.ScreenHeight != CurrentHeight)
        return;
    // Moved first, so that a window docked beside the others that was left wholly off the screen
    // with them comes back beside them rather than at its default place among them.
    TLayoutData Moved = Saved;
    const TPoint Shift = Moved.OpenPanelsShift(WorkArea);
    TRect TLayoutData::*Places[] = {&TLayoutData::Main, &TLayoutData::Control, &TLayoutData::Channels,
                                    &TLayoutData::Snapshots};
    for (auto Place : Places)
    {
        OffsetRect(&(Moved.*Place), Shift.x, Shift.y);
        if (IntersectsScreen(Moved.*Place, CurrentWidth, CurrentHeight))
            this->*Place = Moved.*Place;
    }
}

TPoint TLayoutData::OpenPanelsShift(const TRect& WorkArea) const
{
    // UnionRect ignores empty rectangles, so the empty start does not draw the union towards 0,0;
    // with no panel shown it stays empty and nothing moves.
    TRect Open(0, 0, 0, 0);
    for (const auto& [Panel, Shown] :
         {std::pair{&Control, ShowControls}, std::pair{&Channels, ShowFavorites}, std::pair{&Snapshots, ShowSnapshots}})
        if (Shown)
            UnionRect(&Open, &Open, Panel);
    if (Open.IsEmpty() || Open.Width() > WorkArea.Width() || Open.Height() > WorkArea.Height())
        return TPoint(0, 0);
    const TRect Kept = KeptInside(Open, WorkArea);
    return TPoint(Kept.left - Open.left, Kept.top - Open.top);
}

void TLayoutData::KeepPanelsOn(const TRect& WorkArea)
{
    const TPoint Shift = OpenPanelsShift(WorkArea);
    for (TRect* Place : {&Main, &Control, &Channels, &Snapshots})
        OffsetRect(Place, Shift.x, Shift.y);
    // Hidden panels are fitted too, each by itself; the main window moves only by the common
    // shift.
    for (TRect* Panel : {&Control, &Channels, &Snapshots})
        *Panel = KeptInside(*Panel, WorkArea);
}

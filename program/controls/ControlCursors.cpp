/*
 * Turns small text drawings into 32-bit cursor images and hands out cursor handles by name. A
 * request goes through LoadControlCursor, whose first call runs RegisterAll over the whole picture
 * table; from then on LoadCursor finds the images by the names they were registered under. The
 * once flag is the state kept here, and registration has to be finished before the first lookup. A
 * new cursor takes one more table entry and no other code.
 */
#include "controls/ControlCursors.h"

#include "win/Cursors.h"

#include <cstdint>
#include <mutex>

namespace
{
// 16 x 16 pictures, one text row a pixel row: '#' black, 'o' white, anything else transparent;
// the hot spot is given beside each.
struct TCursorArt
{
    // Serves as the key twice: RegisterAll registers the picture under it, and callers pass the
    // same spelling to LoadControlCursor.
    const char* Name;
    // Column and row of the pointing pixel, counted from 0 at the top left. IDC_HAND has 5, 0,
    // which is the first '#' of its top row, the tip of the finger.
    int HotX, HotY;
    // Both sizes are fixed. RegisterAll reads characters 0 to 15 of a row without looking for the
    // end of the string, so a row of 14 characters or fewer would be read past its end, and an
    // entry with fewer than 16 rows would leave null pointers to be dereferenced.
    const char* Rows[16];
};

// The cursor pictures keep four rows of 16 pixels a line.
// clang-format off
constexpr TCursorArt Cursors[] = {
    {"IDC_HAND", 5, 0, {"     ##         ", "    #oo#        ", "    #oo#        ", "    #oo#        ",
                        "    #oo###      ", "    #oo#oo###   ", "    #oo#oo#oo## ", " ## #oo#oo#oo#o#",
                        "#oo##oooooooo#o#", "#ooo#ooooooooo#o", " #oooooooooooo# ", "  #ooooooooooo# ",
                        "   #oooooooooo# ", "   #ooooooooo#  ", "    #oooooooo#  ", "    ##########  "}},
    {"IDC_MOVEV", 7, 7, {"       #        ", "      #o#       ", "     #ooo#      ", "    #ooooo#     ",
                         "   ####o####    ", "      #o#       ", "      #o#       ", "      #o#       ",
                         "      #o#       ", "      #o#       ", "   ####o####    ", "    #ooooo#     ",
                         "     #ooo#      ", "      #o#       ", "       #        ", "                "}},
    {"IDC_MOVER", 8, 7, {"                ", "       #        ", "       ##       ", "       #o#      ",
                         "       #oo#     ", "########ooo#    ", "#oooooooooooo#  ", "#ooooooooooooo# ",
                         "#oooooooooooo#  ", "########ooo#    ", "       #oo#     ", "       #o#      ",
                         "       ##       ", "       #        ", "                ", "                "}},
    {"IDC_MOVEL", 7, 7, {"                ", "        #       ", "       ##       ", "      #o#       ",
                         "     #oo#       ", "    #ooo########", "  #oooooooooooo#", " #ooooooooooooo#",
                         "  #oooooooooooo#", "    #ooo########", "     #oo#       ", "      #o#       ",
                         "       ##       ", "        #       ", "                ", "                "}},
    {"IDC_MOVEH", 7, 7, {"                ", "                ", "                ", "    #     #     ",
                         "   ##     ##    ", "  #o#######o#   ", " #ooooooooooo#  ", "#ooooooooooooo# ",
                         " #ooooooooooo#  ", "  #o#######o#   ", "   ##     ##    ", "    #     #     ",
                         "                ", "                ", "                ", "                "}},
    {"IDC_CLOSEHAND", 7, 7, {"                ", "                ", "                ", "    ## ## ##    ",
                             "   #oo#oo#oo##  ", "   #oo#oo#oo#o# ", " ###oooooooo#o# ", "#oo#oooooooooo# ",
                             "#ooooooooooooo# ", " #oooooooooooo# ", "  #ooooooooooo# ", "   #oooooooooo# ",
                             "   #ooooooooo#  ", "    #oooooooo#  ", "    ##########  ", "                "}},
    {"IDC_MOVELB", 7, 7, {"  ##            ", "  #o#           ", "  #o#    #      ", "  #o#   ##      ",
                          "  #o#  #o#      ", "  #o# #oo#######", "  #o##ooooooooo#", "  #oooooooooooo#",
                          "  #o##ooooooooo#", "  #o# #oo#######", "  #o#  #o#      ", "  #o#   ##      ",
                          "  #o#    #      ", "  #o#           ", "  ##            ", "                "}},
    {"IDC_MOVERB", 8, 7, {"            ##  ", "           #o#  ", "      #    #o#  ", "      ##   #o#  ",
                          "      #o#  #o#  ", "#######oo# #o#  ", "#ooooooooo##o#  ", "#oooooooooooo#  ",
                          "#ooooooooo##o#  ", "#######oo# #o#  ", "      #o#  #o#  ", "      ##   #o#  ",
                          "      #    #o#  ", "           #o#  ", "            ##  ", "                "}},
    {"IDC_MOVE", 7, 7, {"       #        ", "      #o#       ", "     #ooo#      ", "    ###o###     ",
                        "   #  #o#  #    ", "  ##  #o#  ##   ", " #o####o####o#  ", "#ooooooooooooo# ",
                        " #o####o####o#  ", "  ##  #o#  ##   ", "   #  #o#  #    ", "    ###o###     ",
                        "     #ooo#      ", "      #o#       ", "       #        ", "                "}},
    {"IDC_MOVE2", 7, 7, {"                ", "      ###       ", "     #ooo#      ", "    #ooooo#     ",
                         "     ##o##      ", "  #   #o#   #   ", " ##   #o#   ##  ", "#oo####o####oo# ",
                         " ##   #o#   ##  ", "  #   #o#   #   ", "     ##o##      ", "    #ooooo#     ",
                         "     #ooo#      ", "      ###       ", "                ", "                "}},
    {"IDC_ZOOM", 6, 6, {"    #####       ", "  ##ooooo##     ", " #ooooooooo#    ", " #oooo#oooo#    ",
                        "#ooooo#ooooo#   ", "#ooooo#ooooo#   ", "#oo#######oo#   ", "#ooooo#ooooo#   ",
                        "#ooooo#ooooo#   ", " #oooo#oooo#    ", " #ooooooooo##   ", "  ##ooooo####   ",
                        "    #####  ###  ", "            ### ", "             ###", "              ##"}},
    {"CURSOR_HAND4", 7, 7, {"      ##        ", "   ## #o# ##    ", "  #oo##o##oo#   ", "  #oo##o##oo# # ",
                            "   #o##o##o# #o#", "   #o##o##o##oo#", " ## #oooooo#oo# ", "#oo##ooooooooo# ",
                            "#ooo#ooooooooo# ", " #ooooooooooooo#", "  #oooooooooooo#", "   #ooooooooooo#",
                            "    #ooooooooo# ", "     #oooooooo# ", "     #oooooooo# ", "     ########## "}},
    {"CURSOR_FIST4", 7, 7, {"                ", "                ", "                ", "                ",
                            "    ## ## ##    ", "   #oo#oo#oo##  ", "   #oooooooo#o# ", "  ##ooooooooooo#",
                            " #o#oooooooooo# ", " #oooooooooooo# ", "  #ooooooooooo# ", "   #oooooooooo# ",
                            "    #ooooooooo# ", "     #oooooooo# ", "     #oooooooo# ", "     ########## "}},
};
// clang-format on

void RegisterAll()
{
    for (const TCursorArt& Art : Cursors)
    {
        // Built anew for each entry, because the move at the end of the loop body gives its pixels
        // away.
        WinCursors::CursorImage Image;
        Image.Width = 16;
        Image.Height = 16;
        Image.HotSpot = POINT{Art.HotX, Art.HotY};
        // Room for the 256 pixels up front, so the appends below do not reallocate.
        Image.Pixels.reserve(16 * 16);
        // Appending row by row puts character X of row Y at pixel Y * 16 + X. The top byte is the
        // opacity: '#' gives opaque black, 'o' opaque white, and another character 0, fully
        // transparent. The hot spot of IDC_ZOOM at 6, 6 is pixel 102, a '#', so it becomes
        // 0xFF000000.
        for (const char* Row : Art.Rows)
            for (int X = 0; X < 16; ++X)
                Image.Pixels.push_back(Row[X] == '#' ? 0xFF000000u : Row[X] == 'o' ? 0xFFFFFFFFu : 0u);
        WinCursors::RegisterCursorResource(Art.Name, std::move(Image));
    }
}
} // namespace

// The first call pays for registering the whole table; later calls go straight to the lookup.
HCURSOR LoadControlCursor(const char* Name)
{
    // One flag for the whole program: threads that arrive together wait until one of them has
    // registered the pictures, so none looks up a name too early. Should RegisterAll throw, the
    // flag stays unset and the next call starts it again.
    static std::once_flag Once;
    std::call_once(Once, RegisterAll);
    // The pictures are registered by name; there is no module handle to name them by.
    return LoadCursor(nullptr, Name);
}

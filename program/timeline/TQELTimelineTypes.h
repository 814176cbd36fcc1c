#pragma once
// The enumerations and numbers that cross the timeline family: overlap rule of a line, when head
// controls show, scroll bars, the mouse zones a host may refuse, envelope curve types, the kinds
// of the parameter and colour queries, the hit-test answers of clips and lines and the screen
// cursor slots the items set.

#include "vcl/ControlTypes.h"

#include <cstdint>

// Overlap rule of the clips of one line.
enum TQELTLSuperposition : std::uint8_t
{
    spNone = 0, // no overlap: a moved clip is pushed out of one neighbour or refused
    spBetween = 1,
    spInsertIn = 2,      // clips may overlap and are drawn through each other
    spInsertAndMove = 3, // a clip dragged along its line reorders the clips
};

// When the controls embedded in line heads are shown.
enum TQELTLLineHeadType : std::uint8_t
{
    lhtNone = 0,
    lhtMouse = 1,
    lhtAuto = 2,
    lhtAll = 3,
};

// Scroll bars of the timeline control (the storyboard uses the same values).
enum TQELTLScrollVisible : std::uint8_t
{
    svHide = 0,
    svAlways = 1,
    svAuto = 2,
};

// The zone under the mouse that a host's OnTryChangeCursor may refuse; a refused zone gets no
// cursor and starts no drag.
enum TQELTLTryChangeCursor : std::uint8_t
{
    tccHeadWidth = 0,     // right end of the line heads (cursor 25)
    tccLineHeight = 1,    // bottom edge of a line (22)
    tccGroupHeight = 2,   // bottom edge of a group header (22)
    tccSelLeft = 3,       // left edge of a clip (27)
    tccSelRight = 4,      // right edge of a clip (28)
    tccFadeIn = 5,        // fade-in handle (23)
    tccFadeOut = 6,       // fade-out handle (24)
    tccEnvelopeLine = 7,  // envelope segment (22)
    tccEnvelopePoint = 8, // envelope point (29)
    tccSelection = 9,     // body of a clip (15)
};

// Curve types of an envelope.
enum TQELTLEnvelopeType : std::uint8_t
{
    etConst = 0,    // one level
    etLine = 1,     // a straight line between two points
    etPolyline = 2, // straight segments through every point
    etBezier = 3,   // smooth pieces through the segment midpoints
};

// Kinds of the parameter query through which items convert positions and read the ruler.
enum TQELTLIntParam3 : std::uint8_t
{
    ipMarkerCount = 0,
    ipMarkerPos = 1,
    ipScaleMarkerCount = 2,
    ipScaleValue = 3,
    ipPosToPixel = 4,
    ipLenToPixel = 5,
    ipPixelToPos = 6,
    ipPixelToLen = 7,
    ipHeadChanged = 8,
    ipCommand = 11,
    ipScaleMarkerPos = 13,
    ipDrawBackground = 14,
    ipFindAlign = 15,
    ipScaleMarkerFullDraw = 16,
};

// Kinds of the colour query.
enum TQELTLIntColorParam3 : std::uint8_t
{
    cpCursor = 0,
    cpMoveCursor = 1,
    cpFullLine = 3,
    cpMarker = 4,
    cpBackground = 6,
    cpMoveRect = 7,
};

// Hit-test answers of the clip family.
namespace QELTLHit
{
constexpr int Nothing = 1000;      // nothing
constexpr int LineBody = 1001;     // a clip's body (the line hands the input to the clip)
constexpr int LineLeft = 1002;     // a clip's left edge
constexpr int LineRight = 1003;    // a clip's right edge
constexpr int LineEnvelope = 1004; // an envelope or a fade handle of a clip (the clip handles it)
constexpr int Body = 2000;         // a clip's own answer: its body
constexpr int FadeIn = 2001;
constexpr int FadeOut = 2002;
constexpr int Point = 2003;   // an envelope point
constexpr int Segment = 2004; // an envelope segment
} // namespace QELTLHit

// Screen cursor slots the items set; the line container fills them from its cursor resources.
namespace QELTLCursor
{
constexpr TCursor Hand = 15;      // "IDC_HAND"
constexpr TCursor MoveV = 22;     // "IDC_MOVEV"
constexpr TCursor MoveR = 23;     // "IDC_MOVER"
constexpr TCursor MoveL = 24;     // "IDC_MOVEL"
constexpr TCursor MoveH = 25;     // "IDC_MOVEH"
constexpr TCursor CloseHand = 26; // "IDC_CLOSEHAND"
constexpr TCursor MoveLB = 27;    // "IDC_MOVELB"
constexpr TCursor MoveRB = 28;    // "IDC_MOVERB"
constexpr TCursor Move = 29;      // "IDC_MOVE"
constexpr TCursor Move2 = 30;     // "IDC_MOVE2"
} // namespace QELTLCursor

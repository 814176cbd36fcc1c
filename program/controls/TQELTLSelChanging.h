#pragma once
// The kind of a change of a selection (a clip of the timeline, a selection of the track bar),
// carried by the events that announce a change before it is applied and report it afterwards.

#include <cstdint>

enum TQELTLSelChanging : std::uint8_t
{
    tscBegin = 0,   // a change is about to start
    tscStart = 1,   // the start position changes
    tscEnd = 2,     // only the end position changes
    tscFadeIn = 3,  // the fade-in point changes
    tscFadeOut = 4, // the fade-out point changes
    tscFinish = 5,  // the change is finished
    tscNone = 6,    // nothing pending
};

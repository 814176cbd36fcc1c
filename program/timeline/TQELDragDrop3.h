#pragma once
// The record through which a host asks where a clip dragged in from outside the timeline would
// land: the mouse position and the clip's length go in, the line under the mouse that can take
// it and the corrected span come out, and so does a second line that should get a copy.

class TQELBaseLine3;

struct TQELDragDrop3
{
    // Mouse position in container client coordinates.
    int X = 0;
    int Y = 0;
    // Length of the clip in ruler units.
    double Length = 0;
    // A further line that should receive a copy; cleared when it cannot take it.
    TQELBaseLine3* SecondLine = nullptr;
    double SecondStart = -1.0;
    double SecondEnd = -1.0;
    // The line under the mouse that can take the clip, null when none.
    TQELBaseLine3* Line = nullptr;
    double Start = -1.0;
    double End = -1.0;
    // The alignment index handed to the line's overlap test.
    int Key = -1;
};

#pragma once
// The timeline editor's sample: a ruler of 0..9000 ms and a timeline with the groups "Video" (two
// lines) and "Audio" (three lines) around the free line "Music", a check box in every line head,
// clips with captions and fades, one envelope of each type, three ruler markers (fixed at 2500,
// drawn across the rows at 5000, with a hint at 7500), snapping of 8 pixels, the clip "Scene"
// selected and the cursor at 4000. The gallery page shows it; the timeline's tests drive it.

class TQELLine3;
class TQELLineGroup3;
class TQELScaleSlider3;
class TQELSelection3;
class TQELTimeLine3;
class TWinControl;
class TspSkinData;

struct TTimelineSample
{
    TQELTimeLine3* Timeline = nullptr;
    TQELScaleSlider3* Ruler = nullptr;
    TQELLineGroup3* Video = nullptr;
    TQELLineGroup3* Audio = nullptr;
    // V1, V2, Music (free), A1, A2, A3.
    TQELLine3* Lines[6] = {};
    TQELSelection3* Intro = nullptr;   // V1 500..2500, fades 300 and 400
    TQELSelection3* Scene = nullptr;   // V1 3000..6000, selected
    TQELSelection3* Title = nullptr;   // V2 1000..2000, straight-line envelope
    TQELSelection3* Music = nullptr;   // Music 0..8000, Bezier envelope
    TQELSelection3* Voice = nullptr;   // A1 1500..4000, polyline envelope
    TQELSelection3* Effects = nullptr; // A2 4500..7000, constant envelope
};

// Places Timeline (made by the caller, owned by Parent's owner chain) at Bounds on Parent with a
// new ruler and the sample data; skins both when Skin is given.
TTimelineSample BuildTimelineSample(TWinControl* Parent, TQELTimeLine3* Timeline, TspSkinData* Skin, int Left, int Top,
                                    int Width, int Height);

#pragma once
// The state pictures of the control panel and the full-screen bar, drawn in code.

class TImageList;

// The first Count (at most 4) of the four state pictures, 9 x 9 on black made transparent: a red
// dot (recording), an amber bar pair (time shift), a green triangle (playback) and three blue
// steps (surfing).
void AddStatePictures(TImageList* List, int Count);

#pragma once
// The balloon picture of the favourites list (the message over the list while a recording or a
// time shift runs), drawn in code.

class TPicture;

// The height of the picture: room for three lines of the balloon's small text in its middle.
constexpr int BalloonPictureHeight = 96;

// Puts into Picture a PNG picture Width pixels wide (at least 64) of a speech balloon on a
// transparent background: a light rounded body with a dark outline and its tail at the bottom
// left. The body sits in the middle of the picture (as much room above it as its tail takes
// below), so that a text centred on the picture is centred in the body.
void PaintBalloonPicture(TPicture* Picture, int Width);

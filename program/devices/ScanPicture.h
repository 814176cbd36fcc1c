#pragma once
// The picture of the settings dialog's scan overlay (the progress over the channel list while a
// channel scan runs), drawn in code.

class TPicture;

// The height of the picture: room for the four lines of a digital scan's progress below the
// middle and the analog scan's two lines in it.
constexpr int ScanPictureHeight = 104;
// Where the overlay's left-aligned progress text begins, from the picture's left edge: the scan
// symbol lies left of it.
constexpr int ScanPictureTextOffset = 76;
// The symbol's colour, never used by the rest of the picture.
constexpr unsigned ScanPictureInk = 0xC07830;

// Puts into Picture a PNG picture Width pixels wide (at least 2 * ScanPictureTextOffset) of a
// light rounded card on a transparent background, with an antenna sending waves in its left part,
// before ScanPictureTextOffset; the rest of the card is left plain for the text.
void PaintScanPicture(TPicture* Picture, int Width);

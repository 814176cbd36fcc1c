#pragma once
// The four 48 x 48 pictures of the message box: warning, error, information and confirmation,
// drawn on the given background colour.

#include "vcl/GraphicsTypes.h"

class TBitmap;

namespace MessageDlgIcons
{
constexpr int IconSize = 48;
// Paints the picture of a message type (0-3) into Bitmap, which is sized to fit.
void Paint(TBitmap* Bitmap, int MessageType, TColor Background);
} // namespace MessageDlgIcons

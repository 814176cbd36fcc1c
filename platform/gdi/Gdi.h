#pragma once
// The drawing layer in one include: device contexts, objects, shapes, blits, text, regions and
// image codecs.

#include "gdi/Bitmap.h"
#include "gdi/Blit.h"
#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/DibTransfer.h"
#include "gdi/Font.h"
#include "gdi/GdiObject.h"
#include "gdi/GdiTypes.h"
#include "gdi/ImageCodecs.h"
#include "gdi/Pen.h"
#include "gdi/Region.h"
#include "gdi/Shapes.h"
#include "gdi/SurfaceImage.h"
#include "gdi/SysColors.h"
#include "gdi/Text.h"

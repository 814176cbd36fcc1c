#pragma once
// The antialiased graphics interface in one include.

#include "gdi/GdiPlusBitmap.h"
#include "gdi/GdiPlusBrush.h"
#include "gdi/GdiPlusCustomLineCap.h"
#include "gdi/GdiPlusFont.h"
#include "gdi/GdiPlusGraphics.h"
#include "gdi/GdiPlusGraphicsPath.h"
#include "gdi/GdiPlusImage.h"
#include "gdi/GdiPlusImageAttributes.h"
#include "gdi/GdiPlusLinearGradientBrush.h"
#include "gdi/GdiPlusPen.h"
#include "gdi/GdiPlusRegion.h"
#include "gdi/GdiPlusSolidBrush.h"
#include "gdi/GdiPlusStringFormat.h"
#include "gdi/GdiPlusTypes.h"

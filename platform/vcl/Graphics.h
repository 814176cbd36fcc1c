#pragma once
// The class library's graphics in one include: colours and styles, fonts, pens, brushes,
// canvases, pictures, picture holders and image lists.

#include "vcl/EInvalidGraphic.h"
#include "vcl/EInvalidGraphicOperation.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TBitmap.h"
#include "vcl/TBrush.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TFont.h"
#include "vcl/TGraphic.h"
#include "vcl/TGraphicsObject.h"
#include "vcl/TIcon.h"
#include "vcl/TImageList.h"
#include "vcl/TJPEGImage.h"
#include "vcl/TPen.h"
#include "vcl/TPicture.h"
#include "vcl/TPngImage.h"
#include "vcl/Types.h"

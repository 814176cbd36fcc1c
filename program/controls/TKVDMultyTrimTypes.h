#pragma once
// The enumerations and event types of the track bar TKVDMultyTrim.

#include "controls/TQELTLSelChanging.h"
#include "vcl/Closure.h"
#include "vcl/Types.h"

#include <cstdint>

class TCanvas;
class TObject;

// Where the thumb sits: ttTop, a small thumb placed by the skin's "YForThumb"; ttCenter, centred
// on the track.
enum TKVDMTThumbType : std::uint8_t
{
    ttTop = 0,
    ttCenter = 1,
};

// The element about to be drawn, passed to OnCustomDraw.
enum MTTypeDraw : std::uint8_t
{
    mtdBackground = 0,
    mtdLeftBoundary = 1,
    mtdRightBoundary = 2,
    mtdSelection = 3,
    mtdFadeIn = 4,
    mtdFadeOut = 5,
    mtdMarker = 6,
    mtdThumb = 7,
    mtdViewStart = 8,
    mtdViewEnd = 9,
    mtdViewWindow = 10,
    mtdFunnel = 11,
};

using TKVDMTIndexEvent = TClosure<void(TObject* Sender, int Index)>;
// Before a dragged edge or fade point is applied: the selection's start, end, fade-in and
// fade-out as they will be; clearing Acept cancels this step.
using TKVDMTChangingSelectionEvent = TClosure<void(TObject* Sender, int Index, TQELTLSelChanging ChangeType, int SPos,
                                                   int EPos, int FIN, int FOUT, bool& Acept)>;
// Before each drag step of a marker; the handler may change the new value.
using TKVDMTChangingMarkerEvent = TClosure<void(TObject* Sender, int Index, int& NewValue)>;
// Before each element is drawn; clearing DefaultDraw leaves the element to the handler.
using TKVDMTCustomDrawEvent = TClosure<void(TObject* Sender, MTTypeDraw Type, int Index, bool UpScale, TCanvas* Cnv,
                                            TRect rc, bool& DefaultDraw)>;

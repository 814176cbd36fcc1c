#pragma once
// The record every item of one line container shares: the surface the items draw on and parent
// their head controls to, the sender of their events, the container's list of lines and groups,
// the queries through which they convert positions to pixels and read the ruler, the container's
// callbacks and the timeline's events, and the container-wide settings.

#include "timeline/TQELTimelineTypes.h"
#include "vcl/Closure.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/Types.h"

#include <vector>

class TCanvas;
class TObject;
class TQELBaseLine3;
class TQELDrawItem3;
class TQELSelection3;
class TspSkinCustomControl;

using TQELGetParentParametr = TClosure<double(TQELTLIntParam3 Kind, double Value)>;
using TQELGetParentColor = TClosure<TColor(TQELTLIntColorParam3 Kind, int Index)>;
using TQELItemEvent = TClosure<void(TQELDrawItem3* Item)>;
using TQELCheckAlign =
    TClosure<void(double& Start, double& End, int AlignIndex, short Type, bool Flag, TQELSelection3* Selection)>;
using TQELSelectItemEvent = TClosure<void(TObject* Sender, TQELDrawItem3* Item)>;
using TQELDblClickEvent = TClosure<void(TObject* Sender, TQELDrawItem3* Item, int Param)>;
using TQELBeginDrawEvent =
    TClosure<void(TObject* Sender, TQELDrawItem3* Item, TCanvas* Canvas, TRect rc, bool& Accept)>;
using TQELEndDrawEvent = TClosure<void(TObject* Sender, TQELDrawItem3* Item, TCanvas* Canvas, TRect rc)>;
using TQELTryChangeCursorEvent =
    TClosure<void(TObject* Sender, TObject* TLSender, TQELTLTryChangeCursor Type, bool& Accept)>;

struct TQELTimeLineParam3
{
    // The surface that owns the items: its skin data, client size and position are read by items,
    // and head controls are parented to it.
    TspSkinCustomControl* Container = nullptr;
    // The sender of every event items raise.
    TObject* Owner = nullptr;
    // Every line and group of the container in global order (owned by the container).
    std::vector<TQELBaseLine3*>* Items = nullptr;
    TQELGetParentParametr GetParentParametr;
    TQELGetParentColor GetParentColor;
    TQELItemEvent SetVisibleItem;
    TQELCheckAlign CheckAlign;
    TQELSelectItemEvent SelectItemInContainer;
    TQELDblClickEvent OnDblClick;
    TQELBeginDrawEvent OnBeginDraw;
    TQELEndDrawEvent OnEndDraw;
    // Span of the clip edge drag or clip move in progress; -1 at rest.
    double MoveStartPos = -1.0;
    double MoveEndPos = -1.0;
    bool DrawMoveRectIfSelectChange = false;
    bool UseLBoundWhenMoveSelection = true;
    bool UseRBoundWhenMoveSelection = true;
    bool AlignToCursor = false;
    bool ScaleChanged = true;
    int LineHeight = 60;
    int GroupHeight = 20;
    int HeadWidth = 81;
    int GroupHeadWidth = 20;
    int Paragraph = 5;
    TQELTLLineHeadType HeadStyle = lhtNone;

    // The parameter query; without a query (no timeline) the value comes back unchanged, as the
    // timeline answers every kind without a ruler.
    double Query(TQELTLIntParam3 Kind, double Value) const
    {
        return GetParentParametr ? GetParentParametr(Kind, Value) : Value;
    }
};

// Puts the record's defaults back (the initialising routine of the record).
void InitTimeLineParam(TQELTimeLineParam3& Param);

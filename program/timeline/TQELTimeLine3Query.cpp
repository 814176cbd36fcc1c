// The timeline's answers to the parameter and colour questions of its container, the items and
// the ruler: positions and pixels from the ruler, the ruler's markers and cursor, commands, the
// skin background of the container and the colours of cursor, guide lines and background.

#include "timeline/TQELTimeLine3.h"

#include "controls/TQELTimelineSkinData.h"
#include "skin/TspSkinColors.h"
#include "skin/TspSkinData.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <cmath>

// V is a selector first and a position last. The exact values -5 to -1 pick view flags and edges,
// then the truncated number picks a fixed answer for 0 to 10 or a marker above that. 3.7 therefore
// answers as 3, and -0.5 truncates to 0 and gives StartView. FScale is used unchecked, so callers
// test it first, as GetParentParametr does.
double TQELTimeLine3::ScaleValue(double V) const
{
    TQELScaleSlider3* S = FScale;
    if (V == -5)
        return S->Visible() ? 1 : 0;
    if (V == -4)
        return S->Enabled() ? 1 : 0;
    if (V == -3)
        return S->PosToPixel(S->StartView());
    if (V == -2)
        return S->PosToPixel(S->EndView());
    if (V == -1)
        return S->CursorStyle();
    const int K = static_cast<int>(std::trunc(V));
    switch (K)
    {
    case 0:
        return S->StartView();
    case 1:
        return S->EndView();
    case 2:
        return S->PosToPixel(S->MinPos());
    case 3:
        return S->PosToPixel(S->MaxPos());
    case 4:
        return S->MinPos();
    case 5:
        return S->MaxPos();
    case 6:
        return S->PosToPixel(S->SelectPos());
    case 7:
        // The moving cursor has a position only while it is being dragged; -1 stands for no drag.
        return S->MovingCursor() == 1 ? S->MoveCursorPos() : -1;
    case 8:
        return S->SelectPos();
    case 9:
        return S->MinCursorPos();
    case 10:
        return S->MaxCursorPos();
    default:
        break;
    }
    // Numbers above 10 address the ruler's markers by V - 10, so 12.4 asks for index 2. A missing
    // or hidden marker gives -1 instead of a pixel.
    if (K > 10)
    {
        const TQELMarker3* Marker = S->Markers() ? S->Markers()->GetMarker(static_cast<int>(std::trunc(V - 10)))
                                                 : nullptr;
        return Marker && Marker->Visible ? S->PosToPixel(Marker->Value) : -1;
    }
    // Only negative values other than the five exact codes get here: -1.5 truncates to -1, matches
    // no case and is converted as a position.
    return S->PosToPixel(V);
}

double TQELTimeLine3::GetParentParametr(TQELTLIntParam3 Kind, double V)
{
    // Without a ruler every kind hands V back, commands included, so none of them reaches the
    // container. TQELTimeLineParam3::Query gives the same answer when no query is bound.
    if (!FScale)
        return V;
    TQELScaleSlider3* S = FScale;
    switch (Kind)
    {
    case ipMarkerCount:
        return FContainer && FContainer->BoundMarkers() ? FContainer->BoundMarkers()->GetCount() : 0;
    case ipMarkerPos:
    {
        if (!FContainer)
            return -1;
        // A negative V asks for the count instead of a position: ten fixed numbers plus the
        // ruler's markers, so 13 with three markers.
        if (V < 0)
            return 10 + (S->Markers() ? S->Markers()->GetCount() : 0);
        const TQELMarker3* Marker = FContainer->BoundMarkers()->GetMarker(static_cast<int>(std::trunc(V)));
        // A marker is reported only while the container's mode is above 0; otherwise the answer is
        // the same -1 as for a missing marker.
        return Marker && FContainer->Mode() > 0 ? Marker->Value : -1;
    }
    case ipScaleMarkerCount:
        return 10 + (S->Markers() ? S->Markers()->GetCount() : 0);
    case ipScaleValue:
        return ScaleValue(V);
    case ipPosToPixel:
        return S->PosToPixel(V, false);
    case ipLenToPixel:
        return S->dPosTodPixel(V);
    case ipPixelToPos:
        return S->PixelToPos(static_cast<int>(std::trunc(V)), false);
    case ipPixelToLen:
        return S->dPixelTodPos(static_cast<int>(std::trunc(V)));
    case ipHeadChanged:
        // The flag goes up before the call, so IsHeadChange and whatever it triggers already find
        // the layout marked dirty.
        FLayoutDirty = true;
        IsHeadChange();
        return -1;
    case ipCommand:
    {
        const int C = static_cast<int>(std::trunc(V));
        switch (C)
        {
        case 0:
            if (FContainer)
                FContainer->BeginUpdate();
            return 0;
        case 1:
            if (FContainer)
                FContainer->EndUpdate();
            return 0;
        case 2:
            FMovingCursor = true;
            if (FContainer)
                FContainer->BeginMoveCursor();
            return 0;
        case 3:
            FMovingCursor = false;
            if (FContainer)
                FContainer->EndMoveCursor();
            return 0;
        // Accepted without any action; without this case the number would fall to the default and
        // be aligned as a position.
        case 4:
            return 0;
        // A full cursor needs the whole container invalidated before the moving cursor is drawn;
        // command 6 does just the drawing.
        case 5:
            if (FFullCursor && FContainer)
                FContainer->InvalidateTL();
            [[fallthrough]];
        case 6:
            if (FContainer)
                FContainer->DrawMoveCursor(S->MoveCursorPos());
            return 0;
        case 7:
            return AlignInterval;
        case 8:
            return FFullCursor ? 1 : 0;
        case 10:
            return FFullSelBound ? 1 : 0;
        default:
            // A number without a case, such as 9 or 12.5, is taken as a position to align, and V
            // is passed on with its fraction.
            return GetParentParametr(ipFindAlign, V);
        }
    }
    case ipScaleMarkerPos:
    {
        const TQELMarker3* Marker = S->Markers() ? S->Markers()->GetMarker(static_cast<int>(std::trunc(V))) : nullptr;
        return Marker && Marker->Visible ? Marker->Value : -1;
    }
    case ipDrawBackground:
    {
        const TQELTimelineSkinData* Record = TimelineRecord();
        TBitmap* Target = FContainer ? FContainer->BackBuffer() : nullptr;
        if (!Record || !FContainer || !Target)
            return 0;
        // Built on first use and kept. Its size is not compared with the target's later, so a
        // resize or another skin shows only once FSkinBackground has been reset.
        if (!FSkinBackground)
        {
            // The record's picture stretched by its corner points to the container's size.
            FSkinBackground = std::make_unique<TBitmap>(Target->Width(), Target->Height());
            DrawSkinRectImage(FSkinBackground.get(), *Record, Record->SkinRect, 0, 0, Target->Width(),
                              Target->Height());
        }
        Target->Canvas()->Draw(0, 0, FSkinBackground.get());
        return 1;
    }
    case ipFindAlign:
    {
        if (!FContainer)
            return V;
        // The setting lives in the record all items share, so it is switched off just for this
        // search and then put back; an early return in between would leave it off for everyone.
        // FindAlign changes P in place.
        const bool Saved = FContainer->Param()->AlignToCursor;
        FContainer->Param()->AlignToCursor = false;
        double P = V;
        FContainer->FindAlign(nullptr, P, false, 1);
        FContainer->Param()->AlignToCursor = Saved;
        return P;
    }
    case ipScaleMarkerFullDraw:
    {
        const int I = static_cast<int>(std::trunc(V));
        // The sign is tested on V itself, because -0.5 truncates to 0 and would otherwise answer
        // for marker 0.
        const TQELMarker3* Marker = V >= 0 && S->Markers() ? S->Markers()->GetMarker(I) : nullptr;
        return Marker && Marker->FullDraw ? 1 : 0;
    }
    default:
        return -1;
    }
}

// Colours come from the skin record when there is one and from fixed system colours otherwise; an
// unknown kind gives clNone.
TColor TQELTimeLine3::GetParentColor(TQELTLIntColorParam3 Kind, int Index)
{
    const TQELTimelineSkinData* Record = TimelineRecord();
    // Shared by cpBackground and by markers that do not exist. The skin's face colour needs both
    // the record and the skin data; either face is then shifted by -25 per channel.
    auto Background = [this, Record]() {
        const TColor Face = Record && SkinData() ? static_cast<TColor>(SkinData()->SkinColors().cBtnFace) : clBtnFace;
        return QELUTILS::ColorChannelsChange(Face, -25);
    };
    switch (Kind)
    {
    case cpCursor:
        return Record ? static_cast<TColor>(Record->CursorColor) : clGreen;
    case cpMoveCursor:
        return Record ? static_cast<TColor>(Record->MoveCursorColor) : clGreen;
    case cpFullLine:
        return Record ? static_cast<TColor>(Record->FullLineColor) : clGreen;
    case cpMarker:
    {
        const TQELMarkers3* Markers = FScale ? FScale->Markers() : nullptr;
        const TQELMarker3* Marker = Markers ? Markers->GetMarker(Index) : nullptr;
        if (!Marker)
            return Background();
        // Tested before Fixed, so a marker that is both active and fixed gets the active colour.
        if (Index == Markers->ActivedMarker())
            return Record ? static_cast<TColor>(Record->ActivedMarkerColor) : clRed;
        if (Marker->Fixed)
            return Record ? static_cast<TColor>(Record->FixedMarkerColor) : clBlue;
        return Record ? static_cast<TColor>(Record->MarkerColor) : clGreen;
    }
    case cpBackground:
        return Background();
    case cpMoveRect:
        return Record ? static_cast<TColor>(Record->MoveRectColor) : clBtnShadow;
    default:
        return clNone;
    }
}

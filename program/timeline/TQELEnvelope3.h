#pragma once
// A curve over a clip: one of the clip's parameters (its volume, say) as a function of time,
// edited by dragging points and segments and by adding points. Points are kept sorted by x in
// ruler units from the clip's start, y in value units between MinY (the area's bottom) and MaxY
// (its top). The envelope draws itself in the pixel area its clip gives it (DrawRect, in the
// clip picture's coordinates: its left is negative when the clip is cut off at the left) and
// turns ruler lengths into pixels through the parameter query. A curve always keeps its two end
// points: a drag never removes them.

#include "timeline/TQELPoint.h"
#include "timeline/TQELTimeLineParam3.h"
#include "vcl/System.h"
#include "vcl/TObject.h"
#include "vcl/Types.h"

#include <vector>

class TQELEnvelope3;
class TQELEnvelopeSkinData;
class TQELLine3;
class TQELSelection3;
namespace Gdiplus
{
class Graphics;
}

using TQELEnvelopePointEvent = TClosure<void(TObject* Sender, TQELLine3* Line, TQELSelection3* Selection,
                                             TQELEnvelope3* Envelope, int PointIndex)>;

class TQELEnvelope3 : public TObject
{
public:
    explicit TQELEnvelope3(TQELTLEnvelopeType AType);
    ~TQELEnvelope3() override;

    bool NeedRedraw = true;
    bool Visible = true;
    bool Enabled = true;
    // The active envelope of a selected clip: its points are drawn.
    bool Selected = false;
    // The next size change of the area is a zoom, not an edge drag.
    bool ZoomPending = false;
    // The Bezier table must be rebuilt before the next draw.
    bool CurveChanged = true;
    // Between StartReadEnv and EndReadEnv sequential evaluation resumes from ReadIndex.
    bool Reading = false;
    // 0 idle, 1 segment grabbed, 2 segment moved.
    int DragState = 0;
    int ReadIndex = 0;
    // During an edge drag: 1 the clip grew, -1 it shrank.
    int GrowDirection = 0;
    // Point found by the last hit test or added by the mouse.
    int CurrentPoint = -1;
    // During an edge drag, the point that follows the clip's edge.
    int TrackedPoint = -1;
    int LastSetPoint = -1;
    // 1 while the clip's end edge is dragged, -1 its start edge.
    int EdgeDirection = 0;
    int BezierCount = 0;
    int BezierSteps = 32;
    int LineWidth = 2;
    int PointRadius = 3;
    int EdgeSavedX = 0;
    int SegmentY1 = 0;
    int MouseStartY = 0;
    int SegmentY2 = 0;
    int SegmentRight = 0;
    int ChangedPoint1 = -1;
    int ChangedPoint2 = -1;
    double MinY = 0;
    double MaxY = 1.0;
    double EdgeSavedY = 0;
    // Pixel range of the area inside the ruler's view, relative to the area's left.
    double VisibleLeft = 0;
    double VisibleRight = 0;
    TRect DrawRect{0, 0, 0, 0};
    TQELTLEnvelopeType EnvType = etConst;
    TQELTimeLineParam3* Param = nullptr;
    std::vector<TQELPoint> Points;
    // The Bezier table in pixels: x from the area's left, y in picture coordinates.
    std::vector<double> BezierX;
    std::vector<double> BezierY;
    String SkinName = "envelope";
    TQELEnvelopeSkinData* SkinData = nullptr;
    // Sender, line and selection are passed null; the clip fills them in.
    TQELEnvelopePointEvent OnAddPoint;
    TQELEnvelopePointEvent OnDeletePoint;
    TQELEnvelopePointEvent OnChangePoint;
    TClosure<void(class TQELDrawItem3*)> OnRedraw;

    int GetCountNew() const { return static_cast<int>(Points.size()); }
    double GetValueX(int I) const;
    double GetValueY(int I) const;
    TQELPoint GetValue(int I) const;
    void SetValueX(int I, double X);
    void SetValueY(int I, double Y);
    void SetValue(int I, const TQELPoint& P);
    // -1 (nothing added) on a two-point etConst or etLine curve.
    int AddPoint(double X, double Y);
    void DeletePoint(int I);
    // Keeps only the end points, both at the middle of MinY..MaxY.
    void Clear();
    void SetMinY(double Value);
    void SetMaxY(double Value);
    void SetVisible(bool Value);
    void SetEnabled(bool Value);
    void SetSelected(bool Value);
    void SetType(TQELTLEnvelopeType Value);
    void SetSkinName(const String& Value);
    void SetLineWidth(int Value);
    void SetPointRadius(int Value);
    void GetSkinData();
    void Zoom();
    void RedrawMe(bool Geometry);
    void StartReadEnv();
    void EndReadEnv();
    // valueUnits: X in ruler units from the clip's start, answer in value units; otherwise X in
    // pixels from the area's left, answer a pixel y.
    double GetCurrentValue(double X, bool ValueUnits);
    double GetEnvelopeValue(double X) { return GetCurrentValue(X, true); }
    int FindIndex(bool ValueUnits, double X);
    // -1, 2003 (a point: CurrentPoint) or 2004 (a segment); pixels in the clip picture.
    int HitTest(int X, int Y);
    void StartMoveLine(int X, int Y);
    void MoveLine(int X, int Y);
    void EndMoveLine() {}
    // Drags point I to (X, Y): answers its index afterwards, or -1 when the point was removed.
    int SetPointValueByCoordinate(int I, int X, int Y);
    int AddPointByCoordinate(int X, int Y);
    int InternalAddPointByCoordinate(int X, int Y);
    // End of a mouse drag: reports the changed points.
    void SendMouseEvent();
    void BeginExternChange(bool EndSide);
    void EndExternChange();
    void SetDrawRect(int L, int T, int R, int B);
    void Draw(Gdiplus::Graphics* Graphics, int Unused);

    double EnvelopeToPoint(double V) const;
    double PointToEnvelope(double Y) const;
    int EnvelopeLenToPointLen(double D) const;
    int PointLenToEnvelopeLen(int N) const;
    // Ruler lengths and pixels through the query (unchanged without one).
    double LenToPixel(double Len) const;
    double PixelToLen(double Px) const;
    // Rebuilds the Bezier table from the points (Draw does so when the curve changed).
    void CreateBezierArray();

private:
    double LineValueBetweenPoint(int I, int J, bool ValueUnits, double X);
    double BezierValueBetweenPoint(bool ValueUnits, double X);
    void FreeBezier();
    void InsertPoint(int At, const TQELPoint& P);
    void TellPoint(const TQELEnvelopePointEvent& Event, int I);
};

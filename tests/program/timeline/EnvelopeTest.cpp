// Envelopes: the Bezier table, point drags with the 10-pixel snap-or-remove rule (end points
// never go), point editing rules, Clear and degenerate ranges.

#include "timeline/TQELEnvelope3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Without a query ruler units are pixels; the area is (0, 0, 100, 50), values 0..1.
void Place(TQELEnvelope3& E, std::initializer_list<TQELPoint> Points)
{
    E.Points = Points;
    E.SetDrawRect(0, 0, 100, 50);
}
} // namespace

TEST(EnvelopeTest, BezierTableRunsThroughTheSegmentMidpointsAndNotThroughTheInnerPoint)
{
    TQELEnvelope3 E(etBezier);
    Place(E, {TQELPoint(0, 0), TQELPoint(50, 1), TQELPoint(100, 0)});
    E.CreateBezierArray();
    ASSERT_EQ(E.BezierCount, 34);
    EXPECT_DOUBLE_EQ(E.BezierX[0], 0);
    EXPECT_DOUBLE_EQ(E.BezierY[0], 50);
    EXPECT_DOUBLE_EQ(E.BezierX[1], 25); // midpoint of the first segment
    EXPECT_DOUBLE_EQ(E.BezierY[1], 25);
    EXPECT_DOUBLE_EQ(E.BezierX[32], 75); // midpoint of the second
    EXPECT_DOUBLE_EQ(E.BezierY[32], 25);
    EXPECT_DOUBLE_EQ(E.BezierX[33], 100);
    for (int K = 0; K < E.BezierCount; ++K)
        EXPECT_GT(E.BezierY[static_cast<size_t>(K)], 5) << K; // the inner point (y 0) is never reached
    // Values come from the table: the curve's top lies below the inner point's value 1.
    const double Top = E.GetCurrentValue(50, true);
    EXPECT_GT(Top, 0.8);
    EXPECT_LT(Top, 1.0);
}

TEST(EnvelopeTest, DraggedPointsSnapWithinTenPixelsAndOnlyInnerPointsAreRemoved)
{
    struct Case
    {
        int Point, X, Y;
        int Answer;    // -1: removed
        double X0, Y0; // the dragged point afterwards (when kept)
        int Count;
    };
    const Case Cases[] = {
        {1, 40, 60, 1, 40, 0.0, 3},  // 10 px below the area: snaps to the bottom
        {1, 40, 61, -1, 0, 0, 2},    // 11 px below: removed
        {1, 40, -10, 1, 40, 1.0, 3}, // 10 px above: snaps to the top
        {1, 40, -11, -1, 0, 0, 2},   // 11 px above: removed
        {1, 111, 25, -1, 0, 0, 2},   // more than 10 px right of the area: removed
        {1, 0, 25, 1, 1, 0.5, 3},    // not onto the point before it
        {0, -50, 400, 0, 0, 0.0, 3}, // an end point is clamped, never removed
        {2, 500, -400, 2, 100, 1.0, 3},
    };
    for (const Case& C : Cases)
    {
        TQELEnvelope3 E(etPolyline);
        Place(E, {TQELPoint(0, 0.5), TQELPoint(50, 0.5), TQELPoint(100, 0.5)});
        SCOPED_TRACE(testing::Message() << "point " << C.Point << " to " << C.X << "," << C.Y);
        const int Answer = E.SetPointValueByCoordinate(C.Point, C.X, C.Y);
        EXPECT_EQ(Answer, C.Answer);
        ASSERT_EQ(E.GetCountNew(), C.Count);
        if (Answer >= 0)
        {
            EXPECT_NEAR(E.GetValueX(Answer), C.X0, 1e-9);
            EXPECT_NEAR(E.GetValueY(Answer), C.Y0, 1e-9);
        }
    }
}

TEST(EnvelopeTest, PointEditingRules)
{
    TQELEnvelope3 Line(etLine);
    Place(Line, {TQELPoint(0, 0), TQELPoint(100, 1)});
    EXPECT_EQ(Line.AddPoint(50, 0.5), -1);
    EXPECT_EQ(Line.GetCountNew(), 2);
    EXPECT_DOUBLE_EQ(Line.GetCurrentValue(25, true), 0.25);

    TQELEnvelope3 Poly(etPolyline);
    Place(Poly, {TQELPoint(0, 0), TQELPoint(40, 1), TQELPoint(100, 0)});
    Poly.SetValueX(2, 40); // onto the point before it: one unit further
    EXPECT_DOUBLE_EQ(Poly.GetValueX(2), 41);
    Poly.SetValueX(1, 70); // past its neighbour: re-sorted
    EXPECT_EQ(Poly.LastSetPoint, 2);
    EXPECT_DOUBLE_EQ(Poly.GetValueX(2), 70);
    int Deleted = -1;
    Poly.OnDeletePoint = [&](TObject*, TQELLine3*, TQELSelection3*, TQELEnvelope3*, int I) { Deleted = I; };
    Poly.DeletePoint(1);
    EXPECT_EQ(Deleted, 1);
    EXPECT_EQ(Poly.GetCountNew(), 2);
}

TEST(EnvelopeTest, ClearPutsBothEndsInTheMiddleOfTheRangeAndDegenerateRangesDivideNothing)
{
    TQELEnvelope3 E(etPolyline);
    Place(E, {TQELPoint(0, 0), TQELPoint(30, 1), TQELPoint(100, 0)});
    E.Clear();
    ASSERT_EQ(E.GetCountNew(), 2);
    EXPECT_DOUBLE_EQ(E.GetValueY(0), 0.5);
    E.SetMinY(2);
    E.SetMaxY(4);
    E.Clear();
    EXPECT_DOUBLE_EQ(E.GetValueY(0), 3); // inside 2..4, not (4 - 2) * 0.5
    EXPECT_DOUBLE_EQ(E.GetValueY(1), 3);

    E.SetMaxY(2); // no value range
    EXPECT_TRUE(std::isfinite(E.EnvelopeToPoint(3)));
    EXPECT_EQ(E.EnvelopeLenToPointLen(5), 0);
    E.SetDrawRect(0, 10, 100, 10); // no height
    EXPECT_TRUE(std::isfinite(E.PointToEnvelope(4)));
    EXPECT_EQ(E.PointLenToEnvelopeLen(5), 0);
    EXPECT_EQ(E.HitTest(50, 10), 2004);
}

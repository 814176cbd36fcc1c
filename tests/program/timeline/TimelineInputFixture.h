#pragma once
// Injected mouse input for the timeline's tests, and the fixture that places the gallery page's
// timeline (sample of TimelineSample.h) on a headless form.

#include "TimelineSample.h"

#include "platform/vcl/ControlTestSupport.h"
#include "timeline/TQELTimeLine3.h"
#include "win/Input.h"

#include <gtest/gtest.h>

namespace timeline_tests
{
// The mouse moved to a client point of Control, and the messages handled.
inline void MoveMouse(TControl* Control, int X, int Y)
{
    const TPoint P = Control->ClientToScreen(TPoint(X, Y));
    WinInput::InjectMouseMove(P.x, P.y);
    control_tests::FormFixture::Pump();
}

inline void MouseButton(bool Down, WinInput::MouseButton Which = WinInput::MouseButton::Left)
{
    WinInput::InjectMouseButton(Which, Down);
    control_tests::FormFixture::Pump();
}

class TimelineInputFixture : public ::testing::Test
{
protected:
    explicit TimelineInputFixture(int Height = 430)
    {
        auto* Timeline = new TQELTimeLine3(Form.Form());
        S = BuildTimelineSample(Form.Form(), Timeline, nullptr, 10, 10, 560, Height);
        Form.Show();
    }

    TQELLineContainer3* C() const { return S.Timeline->Container(); }
    int HW() const { return C()->GetLineHeaderWidth(); }
    // Container x of a ruler position.
    int X(double Position) const { return HW() + S.Ruler->PosToPixel(Position); }

    static void Move(TControl* Control, int X, int Y) { MoveMouse(Control, X, Y); }
    static void Button(bool Down) { MouseButton(Down); }
    // Press at the start, nudge one pixel (a clip drag takes its grab offset at the first move),
    // move there in Steps even steps, then release unless told otherwise.
    static void Drag(TControl* Control, int X0, int Y0, int X1, int Y1, int Steps = 12, bool Release = true)
    {
        Move(Control, X0, Y0);
        Button(true);
        Move(Control, X0 + 1, Y0);
        for (int I = 1; I <= Steps; ++I)
            Move(Control, X0 + (X1 - X0) * I / Steps, Y0 + (Y1 - Y0) * I / Steps);
        // The target row follows one row a move: a few more moves inside the target settle it.
        for (int I = 1; I <= 6; ++I)
            Move(Control, X1, Y1 + (I % 2));
        if (Release)
            Button(false);
    }
    // A point in the lower body of a clip (clear of fade handles and most envelopes).
    TPoint ClipPoint(TQELSelection3* Clip, double At) const
    {
        return TPoint(X(At), Clip->Line->DrawRect.top + Clip->Line->DrawRect.Height() - 12);
    }

    control_tests::FormFixture Form{600, 460};
    TTimelineSample S;
};
} // namespace timeline_tests

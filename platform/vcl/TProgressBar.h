/*
 * Stepping and direct setting both go through SetPosition, so one place limits the value and asks
 * for a repaint.
 */
#pragma once
// A bar filled in proportion to Position between Min and Max.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

class TProgressBar : public TCustomControl
{
public:
    explicit TProgressBar(TComponent* AOwner);

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Step() const { return FStep; }
    // No repaint is needed: the step has no effect until the next StepIt.
    void SetStep(int Value) { FStep = Value; }
    // Stops at the end of the range: from 95, a step of 10 gives 100 with the default Max.
    void StepIt() { SetPosition(FPosition + FStep); }
    void StepBy(int Delta) { SetPosition(FPosition + Delta); }
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value);

protected:
    void Paint() override;

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    TProgressBarOrientation FOrientation = pbHorizontal;
};

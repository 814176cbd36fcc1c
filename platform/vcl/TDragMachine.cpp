/*
 * Carries one drag at a time from press to drop, with its progress in the single State record.
 * Begin captures the mouse, and MouseMessage then waits for the threshold, follows the cursor and
 * calls Finish on release or cancel. Targets receive enter, move and leave calls in turn. Controls
 * being destroyed must be reported through ControlDestroyed, because State holds plain pointers.
 */
#include "vcl/TDragMachine.h"

#include "vcl/TControl.h"
#include "vcl/TDragObject.h"
#include "vcl/TWinControl.h"
#include "win/Input.h"
#include "win/SystemMetrics.h"

#include <cstdlib>
#include <memory>

namespace
{
struct DragState
{
    TControl* Source = nullptr;
    bool Started = false; // false while waiting for the threshold
    int Threshold = 0;
    TPoint StartPos;
    TControl* Target = nullptr;
    TDragObject* Object = nullptr;
    std::unique_ptr<TDragObject> OwnObject;
};
DragState State;

TPoint CursorPos()
{
    POINT P{0, 0};
    GetCursorPos(&P);
    return TPoint(P.x, P.y);
}

TObject* SourceObject()
{
    // Without a drag object yet, the source control itself stands for the drag.
    return State.Object ? static_cast<TObject*>(State.Object) : static_cast<TObject*>(State.Source);
}

void Leave()
{
    if (!State.Target)
        return;
    bool Accept = false;
    const TPoint P = State.Target->ScreenToClient(CursorPos());
    State.Target->DragOver(SourceObject(), P.x, P.y, dsDragLeave, Accept);
    State.Target = nullptr;
}

void StartDragging()
{
    State.Started = true;
    TDragObject* Object = nullptr;
    State.Source->DoStartDrag(Object);
    if (!Object)
    {
        // An object supplied by the start handler is not owned here; the default one lives in
        // State until the next reset.
        State.OwnObject = std::make_unique<TDragObject>(State.Source);
        Object = State.OwnObject.get();
    }
    State.Object = Object;
}

void Move(const TPoint& Screen)
{
    TControl* Target = FindDragTarget(Screen, false);
    if (Target != State.Target)
    {
        Leave();
        State.Target = Target;
        if (Target)
        {
            bool Accept = false;
            const TPoint P = Target->ScreenToClient(Screen);
            Target->DragOver(SourceObject(), P.x, P.y, dsDragEnter, Accept);
        }
        // A new target gets only the enter call for this message; move calls begin with the next
        // one.
        return;
    }
    if (Target)
    {
        bool Accept = false;
        const TPoint P = Target->ScreenToClient(Screen);
        Target->DragOver(SourceObject(), P.x, P.y, dsDragMove, Accept);
    }
}
} // namespace

void TDragMachine::Begin(TControl* Control, bool Immediate, int Threshold)
{
    if (State.Source)
        return;
    State = DragState();
    State.Source = Control;
    // A negative threshold means the system's drag distance; a result of 0 or less becomes 3.
    State.Threshold = Threshold < 0 ? GetSystemMetrics(SM_CXDRAG) : Threshold;
    if (State.Threshold <= 0)
        State.Threshold = 3;
    State.StartPos = CursorPos();
    Control->SetMouseCapture(true);
    if (Immediate)
        StartDragging();
}

bool TDragMachine::Active()
{
    return State.Source != nullptr;
}

TControl* TDragMachine::Source()
{
    // Null while the threshold is pending, although Active is already true.
    return State.Started ? State.Source : nullptr;
}

void TDragMachine::MouseMessage(TControl*, TMessage& Message)
{
    if (!State.Source)
        return;
    const TPoint Screen = CursorPos();
    switch (Message.Msg)
    {
    case WM_MOUSEMOVE:
        if (!State.Started)
        {
            // The distance must exceed the threshold on one axis: with 3, the drag starts at 4
            // pixels.
            if (std::abs(Screen.x - State.StartPos.x) > State.Threshold ||
                std::abs(Screen.y - State.StartPos.y) > State.Threshold)
                StartDragging();
            else
                return;
        }
        Move(Screen);
        break;
    case WM_LBUTTONUP:
        Finish(true);
        break;
    case WM_RBUTTONDOWN:
        Finish(false);
        break;
    default:
        break;
    }
}

void TDragMachine::Finish(bool Drop)
{
    if (!State.Source)
        return;
    TControl* Source = State.Source;
    const bool Started = State.Started;
    TControl* Target = State.Target;
    const TPoint Screen = CursorPos();
    TObject* Object = SourceObject();
    // Cleared before the capture is released, so that a nested Finish returns at once. Object was
    // fetched earlier because SourceObject may fall back on this pointer.
    State.Source = nullptr;
    if (Source->MouseCapture())
        Source->SetMouseCapture(false);
    // The threshold was never passed, so this was a plain click and no end-of-drag call is made.
    if (!Started)
    {
        State = DragState();
        return;
    }
    bool Accept = false;
    if (Target && Drop)
    {
        const TPoint P = Target->ScreenToClient(Screen);
        // The target is asked once more at the drop point, and this answer alone decides between
        // drop and leave.
        Target->DragOver(Object, P.x, P.y, dsDragMove, Accept);
    }
    if (Accept)
    {
        const TPoint P = Target->ScreenToClient(Screen);
        Target->DragDrop(Object, P.x, P.y);
    }
    else if (Target)
    {
        bool Ignored = false;
        const TPoint P = Target->ScreenToClient(Screen);
        Target->DragOver(Object, P.x, P.y, dsDragLeave, Ignored);
    }
    const TPoint P = Source->ScreenToClient(Screen);
    // A null target tells the source that nothing was dropped.
    Source->DoEndDrag(Accept ? Target : nullptr, P.x, P.y);
    State = DragState();
}

void TDragMachine::ControlDestroyed(TControl* Control)
{
    // Losing the source abandons the whole drag; losing the target only forgets it, so that Leave
    // does not call a destroyed control.
    if (State.Source == Control)
        State = DragState();
    else if (State.Target == Control)
        State.Target = nullptr;
}

#pragma once

#include "vcl/TControl.h"
#include "vcl/TWinControl.h"

// Group behaviour of speed-button-like controls: buttons of one parent that share a non-zero
// group index act like radio buttons (one down at a time), and AllowAllUp lets the last down
// button of the group come up again. A button keeps a TButtonGroupState and hands itself to
// these functions; TButton must offer GroupState(), Parent() and Invalidate().
namespace vcl
{
struct TButtonGroupState
{
    int GroupIndex = 0;
    bool Down = false;
    bool AllowAllUp = false;
};

// Calls Fn for every other button of Self's parent in Self's group.
template <class TButton, class TFn>
void ForEachGroupSibling(TButton* Self, TFn Fn)
{
    const int Group = Self->GroupState().GroupIndex;
    if (Group == 0 || !Self->Parent())
        return;
    TWinControl* Parent = Self->Parent();
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (auto* B = dynamic_cast<TButton*>(Parent->Controls(I));
            B && B != Self && B->GroupState().GroupIndex == Group)
            Fn(B);
}

// Raises every other down button of Self's group once Self is down.
template <class TButton>
void ReleaseGroupSiblings(TButton* Self)
{
    if (!Self->GroupState().Down)
        return;
    ForEachGroupSibling(Self, [](TButton* B) {
        if (B->GroupState().Down)
        {
            B->GroupState().Down = false;
            B->Invalidate();
        }
    });
}

// Sets Down as a grouped button takes it: a button without a group never stays down, and the
// last down button of a group stays down unless AllowAllUp.
template <class TButton>
void SetGroupDown(TButton* Self, bool Value)
{
    TButtonGroupState& State = Self->GroupState();
    if (State.GroupIndex == 0)
        Value = false;
    if (Value == State.Down)
        return;
    if (State.Down && !Value && !State.AllowAllUp)
        return;
    State.Down = Value;
    Self->Invalidate();
    if (Value)
        ReleaseGroupSiblings(Self);
}

// AllowAllUp is one setting of the whole group.
template <class TButton>
void SetGroupAllowAllUp(TButton* Self, bool Value)
{
    Self->GroupState().AllowAllUp = Value;
    ForEachGroupSibling(Self, [Value](TButton* B) { B->GroupState().AllowAllUp = Value; });
}
} // namespace vcl

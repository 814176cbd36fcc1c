/*
 * Holds the state an action shows to its clients and reports each real change through Change.
 * Setters return early on an equal value, so repeated assignments notify nobody. Running and
 * updating go to the list's handler first, and to the inherited behaviour only when that handler
 * leaves Handled false.
 */
#include "vcl/TCustomAction.h"

#include "vcl/TCustomActionList.h"

TCustomAction::~TCustomAction()
{
    // Leaves the list, which would otherwise keep a pointer to a destroyed action.
    SetActionList(nullptr);
}

void TCustomAction::SetActionList(TCustomActionList* Value)
{
    if (FActionList == Value)
        return;
    if (FActionList)
        FActionList->RemoveAction(this);
    FActionList = Value;
    if (FActionList)
        FActionList->AddAction(this);
}

int TCustomAction::Index() const
{
    return FActionList ? FActionList->IndexOf(this) : -1;
}

void TCustomAction::SetCaption(const String& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    Change();
}

void TCustomAction::SetHint(const String& Value)
{
    if (FHint == Value)
        return;
    FHint = Value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut Value)
{
    if (FShortCut == Value)
        return;
    FShortCut = Value;
    Change();
}

void TCustomAction::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Change();
}

void TCustomAction::SetChecked(bool Value)
{
    if (FChecked == Value)
        return;
    FChecked = Value;
    // FChecked is already set here, and the others are only switched off, so the calls cannot
    // cascade. Clients of this action hear of it after its group is settled.
    if (Value && FGroupIndex > 0 && FActionList)
        for (int I = 0; I < FActionList->ActionCount(); ++I)
        {
            TCustomAction* Other = FActionList->Actions(I);
            if (Other != this && Other->FGroupIndex == FGroupIndex)
                Other->SetChecked(false);
        }
    Change();
}

void TCustomAction::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    Change();
}

void TCustomAction::SetImageIndex(int Value)
{
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    Change();
}

bool TCustomAction::Update()
{
    bool Handled = false;
    if (FActionList && FActionList->OnUpdate)
        FActionList->OnUpdate(this, Handled);
    if (Handled)
        return true;
    return TBasicAction::Update();
}

bool TCustomAction::Execute()
{
    // OnUpdate may switch Enabled, so the test below must come after it.
    Update();
    if (!FEnabled)
        return false;
    // Toggled before OnExecute, so the handler sees the new Checked value.
    if (FAutoCheck)
        SetChecked(!FChecked);
    bool Handled = false;
    if (FActionList && FActionList->OnExecute)
        FActionList->OnExecute(this, Handled);
    if (Handled)
        return true;
    return TBasicAction::Execute();
}

/*
 * Keeps pointers to actions in the order they joined and finds them by shortcut. Membership is
 * driven from TCustomAction::SetActionList, which calls AddAction and RemoveAction.
 */
#include "vcl/TCustomActionList.h"

#include "vcl/TCustomAction.h"

#include <algorithm>

TCustomActionList::~TCustomActionList()
{
    // SetActionList calls back into RemoveAction, which erases from FActions, so the loop runs
    // over a copy.
    const std::vector<TCustomAction*> Actions = FActions;
    for (TCustomAction* Action : Actions)
        Action->SetActionList(nullptr);
}

int TCustomActionList::IndexOf(const TCustomAction* Action) const
{
    auto It = std::find(FActions.begin(), FActions.end(), Action);
    return It == FActions.end() ? -1 : static_cast<int>(It - FActions.begin());
}

void TCustomActionList::AddAction(TCustomAction* Action)
{
    FActions.push_back(Action);
}

void TCustomActionList::RemoveAction(TCustomAction* Action)
{
    FActions.erase(std::remove(FActions.begin(), FActions.end(), Action), FActions.end());
}

bool TCustomActionList::IsShortCut(TShortCut ShortCut)
{
    if (ShortCut == 0)
        return false;
    const std::vector<TCustomAction*> Actions = FActions;
    for (TCustomAction* Action : Actions)
        if (Action->ShortCut() == ShortCut)
        {
            Action->Update();
            // The first action with the shortcut decides: when it is disabled or hidden, later
            // ones with the same shortcut are not tried.
            if (!Action->Enabled() || !Action->Visible())
                return false;
            Action->Execute();
            return true;
        }
    return false;
}

void TCustomActionList::UpdateActions()
{
    // An OnUpdate handler may move actions between lists; the copy keeps the loop's iterators
    // valid.
    const std::vector<TCustomAction*> Actions = FActions;
    for (TCustomAction* Action : Actions)
        Action->Update();
}

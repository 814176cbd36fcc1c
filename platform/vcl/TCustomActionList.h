#pragma once
// A list of actions with list-wide OnExecute/OnUpdate handlers and shortcut lookup.

#include "vcl/ControlTypes.h"
#include "vcl/TComponent.h"

#include <vector>

class TCustomAction;
class TBasicAction;
class TCustomImageList;

using TActionEvent = TClosure<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent
{
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int Index) const { return FActions.at(static_cast<size_t>(Index)); }
    int IndexOf(const TCustomAction* Action) const;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value) { FImages = Value; }

    // Runs the enabled, visible action with this shortcut; true when one ran.
    bool IsShortCut(TShortCut ShortCut);
    // Calls every action's Update.
    void UpdateActions();

    TActionEvent OnExecute;
    TActionEvent OnUpdate;

private:
    friend class TCustomAction;
    void AddAction(TCustomAction* Action);
    void RemoveAction(TCustomAction* Action);
    std::vector<TCustomAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

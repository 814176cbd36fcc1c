#pragma once
// An action with the properties its clients show: caption, hint, shortcut, enabled, checked,
// visible, image. A disabled action does not run. AutoCheck toggles Checked on each run; with a
// GroupIndex, checking one action unchecks the others of its list in that group.

#include "vcl/ControlTypes.h"
#include "vcl/TBasicAction.h"

class TCustomActionList;

class TCustomAction : public TBasicAction
{
public:
    explicit TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TCustomAction() override;

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    int Index() const;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    const String& Category() const { return FCategory; }
    void SetCategory(const String& Value) { FCategory = Value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);

    // Refreshes the action first; a disabled action does not run and returns false.
    bool Execute() override;
    // The action list's OnUpdate, then the action's.
    bool Update() override;

private:
    TCustomActionList* FActionList = nullptr;
    String FCaption;
    String FHint;
    String FCategory;
    TShortCut FShortCut = 0;
    bool FEnabled = true;
    bool FChecked = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    bool FVisible = true;
    int FImageIndex = -1;
};

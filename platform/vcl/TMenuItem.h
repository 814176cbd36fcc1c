#pragma once
// A menu item, built at run time: caption ("-" for a separator), shortcut, image, check mark
// (radio items of one GroupIndex check one another out), visibility, enabled state, an action
// it follows, OnClick, and the items of its submenu.

#include "vcl/ControlTypes.h"
#include "vcl/TComponent.h"

#include <memory>
#include <vector>

class TBasicAction;
class TMenu;
class TMenuActionLink;

class TMenuItem : public TComponent
{
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { FShortCut = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value) { FRadioItem = Value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool IsLine() const { return FCaption == "-"; }

    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);

    // The submenu.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    int IndexOf(const TMenuItem* Item) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out of the submenu (it is not freed).
    void Remove(TMenuItem* Item);
    // Frees item Index.
    void Delete(int Index);
    // Frees every item of the submenu.
    void Clear();
    // The item with this caption ('&' ignored, without case), or null.
    TMenuItem* Find(const String& ACaption) const;
    // The enabled item of this submenu (or deeper) with this shortcut, or null.
    TMenuItem* FindByShortCut(TShortCut Value) const;
    TMenu* GetParentMenu() const;

    // Runs OnClick, or the action.
    virtual void Click();
    void InitiateAction();
    void ActionChange(TObject* Sender, bool CheckDefaults);

    TNotifyEvent OnClick;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TMenu;
    String FCaption;
    String FHint;
    TShortCut FShortCut = 0;
    int FImageIndex = -1;
    bool FChecked = false;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    bool FVisible = true;
    bool FEnabled = true;
    bool FDefault = false;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    std::unique_ptr<TMenuActionLink> FActionLink;
};

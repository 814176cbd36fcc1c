#pragma once
// A component: owned by another component that frees it, named uniquely among its owner's
// components, tagged, and able to ask other components to tell it when they are freed.

#include "vcl/Set.h"
#include "vcl/TPersistent.h"

#include <cstdint>
#include <vector>

enum TComponentStateItem
{
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = Set<TComponentStateItem, csLoading, csDesignInstance>;

enum TOperation
{
    opInsert,
    opRemove
};

class TComponent : public TPersistent
{
public:
    // AOwner (may be null) takes ownership: it frees this component when it is freed.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }

    const String& Name() const { return FName; }
    // Raises EComponentError for a name that is not an identifier or that another component of
    // the same owner already has (names compare without case).
    void SetName(const String& NewName);

    std::intptr_t Tag = 0;

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    // The owned component with this name (case-insensitive), or null.
    TComponent* FindComponent(const String& AName) const;

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component.
    void DestroyComponents();

    // Asks AComponent to call this component's Notification(AComponent, opRemove) when it is
    // freed (and the other way round). Components of the same owner are told anyway.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    TComponentState ComponentState() const { return FComponentState; }

    // Marks this component and its owned components as being destroyed.
    void Destroying();

    TPersistent* GetOwner() override { return FOwner; }

protected:
    // Told when AComponent is inserted into or removed from the owner, or when a component this
    // one asked for free notification is freed. Passes the notice on to the owned components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called after the component's stored state has been read.
    virtual void Loaded();
    void SetDesigning(bool Value, bool SetChildren = true);

    TComponentState FComponentState;

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) const;
    void RemoveNotification(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    String FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    // While Notification passes a notice on (FNotifying deep), the owned components removed
    // meanwhile, so that they are passed over without a search of the whole list per component.
    int FNotifying = 0;
    std::vector<TComponent*> FRemovedWhileNotifying;
};

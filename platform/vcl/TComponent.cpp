/*
 * Implements the ownership tree of components and the notices sent through it. Ownership is
 * recorded on both sides, in the owner's FComponents and the child's FOwner, and Insert and Remove
 * change both together. Free notification is mutual too: each partner lists the other in
 * FFreeNotifies. A component being destroyed first marks its tree, then tells its partners, frees
 * what it owns and finally leaves its owner, which passes the removal on to its other components.
 */
#include "vcl/TComponent.h"

#include "vcl/EComponentError.h"
#include "vcl/EListError.h"
#include "vcl/SysUtilsStrings.h"

#include <algorithm>
#include <iterator>

namespace
{
// Accepts ASCII letters, digits and underscores with no digit in front: Button1 passes, 1Button
// and an empty name do not.
bool IsValidIdent(const String& Ident)
{
    if (Ident.empty())
        return false;
    auto Alpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
    if (!Alpha(Ident[0]))
        return false;
    return std::all_of(Ident.begin(), Ident.end(), [&](char C) { return Alpha(C) || (C >= '0' && C <= '9'); });
}
} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Tell every component that asked for it that this one is going away.
    while (!FFreeNotifies.empty())
    {
        TComponent* Peer = FFreeNotifies.back();
        // Taken off the list before the call, so the loop moves on even if the handler changes the
        // list.
        FFreeNotifies.pop_back();
        Peer->RemoveNotification(this);
        // The derived parts of this component are already destroyed here, so a handler may compare
        // the pointer but not use it as its former class.
        Peer->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& List = FOwner->FComponents;
    const auto It = std::find(List.begin(), List.end(), this);
    return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent* Child : FComponents)
        if (SameText(Child->FName, AName))
            return Child;
    return nullptr;
}

void TComponent::SetName(const String& NewName)
{
    if (FName == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) const
{
    // Any number of components may be unnamed, and a change of case alone, such as ok1 to OK1, is
    // accepted.
    if (NewName.empty() || SameText(CurName, NewName))
        return;
    TComponent* Existing = FindComponent(NewName);
    if (Existing && Existing != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    // The current name is passed as empty on purpose: with FName on both sides ValidateRename
    // would see no change and skip the check.
    ValidateRename(AComponent, String(), AComponent->FName);
    Insert(AComponent);
    // The new component is already in the list, so it is told of its own insertion as well.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    // Sought from the end: components are mostly freed newest first.
    const auto It = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    if (It != FComponents.rend())
    {
        // base() of a reverse iterator points one past its element, hence the extra step to erase
        // the right one.
        FComponents.erase(std::next(It).base());
        if (FNotifying > 0)
            FRemovedWhileNotifying.push_back(AComponent);
    }
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
    {
        TComponent* Instance = FComponents.back();
        // Remove clears FOwner first, so the child's destructor skips RemoveComponent and its
        // siblings get no opRemove. Taking the last entry afresh each round allows for destructors
        // that free other children.
        Remove(Instance);
        delete Instance;
    }
}

void TComponent::Destroying()
{
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState << csDestroying;
    for (TComponent* Child : FComponents)
        Child->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (FOwner && AComponent->FOwner == FOwner)
        return; // siblings are told through their owner anyway
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    {
        FFreeNotifies.push_back(AComponent);
        // Must follow the push: A lists B, B lists A, and the third call finds B already listed
        // and ends the recursion.
        AComponent->FreeNotification(this);
    }
    FComponentState << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent)
{
    const auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (It != FFreeNotifies.end())
        FFreeNotifies.erase(It);
    // The flag stays set as long as at least one partner is left.
    if (FFreeNotifies.empty())
        FComponentState >> csFreeNotification;
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // A removed component is dropped from the free-notification lists of both sides; this does
    // nothing if they were not linked.
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // Iterate over a copy: a handler may free or insert components. One inserted meanwhile is not
    // told; one removed meanwhile is passed over (Remove notes it while this runs).
    const std::vector<TComponent*> Children = FComponents;
    struct Passing
    {
        TComponent& Owner;
        explicit Passing(TComponent& AOwner) : Owner(AOwner) { ++Owner.FNotifying; }
        ~Passing()
        {
            // Nested notices share the list, so only the outermost one clears it. Being in a
            // destructor, this also runs when a handler throws.
            if (--Owner.FNotifying == 0)
                Owner.FRemovedWhileNotifying.clear();
        }
    } Guard(*this);
    // Newest first. If B's handler frees A, A is still in the copy but also in
    // FRemovedWhileNotifying, so it is skipped rather than called through a dead pointer.
    for (auto It = Children.rbegin(); It != Children.rend(); ++It)
        if (FRemovedWhileNotifying.empty() || std::find(FRemovedWhileNotifying.begin(), FRemovedWhileNotifying.end(),
                                                        *It) == FRemovedWhileNotifying.end())
            (*It)->Notification(AComponent, Operation);
}

void TComponent::Loaded()
{
    FComponentState >> csLoading;
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    if (Value)
        FComponentState << csDesigning;
    else
        FComponentState >> csDesigning;
    if (SetChildren)
        for (TComponent* Child : FComponents)
            Child->SetDesigning(Value, true);
}

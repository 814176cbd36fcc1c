/*
 * Binds a windowless component to a skin through FSkinLink, whose two callbacks run the virtual
 * change methods, so a descendant reacts to skin changes by overriding them.
 */
#include "skin/TspSkinComponent.h"

TspSkinComponent::TspSkinComponent(TComponent* AOwner)
    : TComponent(AOwner), FSkinLink(
                              this, [this] { BeforeChangeSkinData(); }, [this] { ChangeSkinData(); })
{}

TspSkinComponent::~TspSkinComponent() = default;

void TspSkinComponent::SetSkinData(TspSkinData* Value)
{
    FSkinLink.SetSkinData(Value);
}

void TspSkinComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    FSkinLink.Notification(AComponent, Operation);
}

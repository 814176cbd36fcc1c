#pragma once
// Base of the skinned components without a window of their own (a form's shadow, a hint): a
// component bound to a skin, told when the skin changes and when it goes away.

#include "skin/TspSkinDataLink.h"
#include "vcl/TComponent.h"

class TspSkinData;

class TspSkinComponent : public TComponent
{
public:
    explicit TspSkinComponent(TComponent* AOwner);
    ~TspSkinComponent() override;

    TspSkinData* SkinData() const { return FSkinLink.SkinData(); }
    virtual void SetSkinData(TspSkinData* Value);

    // The skin has changed (or gone); the component takes what it needs from it again.
    virtual void ChangeSkinData() {}
    virtual void BeforeChangeSkinData() {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinDataLink FSkinLink;
};

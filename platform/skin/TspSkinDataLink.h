#pragma once
// The tie between a skinned component and its skin data: it listens to the skin's change
// broadcast and asks the skin for a free notification, and it lets go of both when either side
// goes first. The component owning the link forwards its Notification calls here.

#include "skin/TspSkinDataObserver.h"
#include "vcl/TComponent.h"

#include <functional>

class TspSkinData;

class TspSkinDataLink : public TspSkinDataObserver
{
public:
    using TChangeHandler = std::function<void()>;

    // AClient is the component that receives the skin's free notification; OnBefore runs before
    // the skin changes, OnChange after it has changed (and after the skin went away or was
    // replaced).
    TspSkinDataLink(TComponent* AClient, TChangeHandler OnBefore, TChangeHandler OnChange);
    ~TspSkinDataLink() override;
    TspSkinDataLink(const TspSkinDataLink&) = delete;
    TspSkinDataLink& operator=(const TspSkinDataLink&) = delete;

    // The skin; null when there is none or it is being freed.
    TspSkinData* SkinData() const;
    // Leaves the old skin, joins the new one (null: none) and runs OnChange.
    void SetSkinData(TspSkinData* Value);
    // To be called from the client's Notification: a skin freed first is forgotten without
    // touching it, then OnChange runs.
    void Notification(TComponent* AComponent, TOperation Operation);

    void BeforeChangeSkinData() override;
    void ChangeSkinData() override;

private:
    void Detach();
    bool SkinMayBeGone() const;

    TComponent* FClient;
    TChangeHandler FOnBefore;
    TChangeHandler FOnChange;
    TspSkinData* FSkinData = nullptr;
    // The same object seen as a component, to ask it whether it is being freed once its own
    // part is gone.
    TComponent* FSkinComponent = nullptr;
    TComponent* FSkinOwner = nullptr;
};

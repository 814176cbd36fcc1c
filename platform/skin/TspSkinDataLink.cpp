#include "skin/TspSkinDataLink.h"

#include "skin/TspSkinData.h"

TspSkinDataLink::TspSkinDataLink(TComponent* AClient, TChangeHandler OnBefore, TChangeHandler OnChange)
    : FClient(AClient), FOnBefore(std::move(OnBefore)), FOnChange(std::move(OnChange))
{}

TspSkinDataLink::~TspSkinDataLink()
{
    Detach();
}

bool TspSkinDataLink::SkinMayBeGone() const
{
    // Components of one owner are freed one after the other without telling each other: while
    // the skin's owner is freeing its components, including this one, the skin may be gone. (A
    // skin of another owner tells the client through its free notification instead.)
    return FClient->ComponentState().Contains(csDestroying) && FSkinOwner &&
           FSkinOwner->ComponentState().Contains(csDestroying);
}

TspSkinData* TspSkinDataLink::SkinData() const
{
    if (!FSkinComponent || SkinMayBeGone() || FSkinComponent->ComponentState().Contains(csDestroying))
        return nullptr;
    return FSkinData;
}

void TspSkinDataLink::Detach()
{
    if (!FSkinData)
        return;
    if (!SkinMayBeGone() && !FSkinComponent->ComponentState().Contains(csDestroying))
    {
        FSkinData->RemoveObserver(this);
        FSkinComponent->RemoveFreeNotification(FClient);
    }
    FSkinData = nullptr;
    FSkinComponent = nullptr;
    FSkinOwner = nullptr;
}

void TspSkinDataLink::SetSkinData(TspSkinData* Value)
{
    if (Value == FSkinData)
        return;
    Detach();
    FSkinData = Value;
    FSkinComponent = Value;
    FSkinOwner = Value ? FSkinComponent->Owner() : nullptr;
    if (FSkinData)
    {
        FSkinData->AddObserver(this);
        FSkinData->FreeNotification(FClient);
    }
    if (FOnChange)
        FOnChange();
}

void TspSkinDataLink::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation != opRemove || !FSkinComponent || AComponent != FSkinComponent)
        return;
    // The skin is being destroyed: its lists are gone or going, so nothing is called on it.
    FSkinData = nullptr;
    FSkinComponent = nullptr;
    FSkinOwner = nullptr;
    if (FOnChange && !FClient->ComponentState().Contains(csDestroying))
        FOnChange();
}

void TspSkinDataLink::BeforeChangeSkinData()
{
    if (FOnBefore)
        FOnBefore();
}

void TspSkinDataLink::ChangeSkinData()
{
    if (FOnChange)
        FOnChange();
}

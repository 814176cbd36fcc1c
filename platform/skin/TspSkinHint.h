#pragma once
// The skinned hint: while Active, the application shows its hints in a TspSkinHintWindow drawn
// from the "HINT" object of SkinData (frame picture fitted by the nine-part builder, background
// colour, font). Without a skin, or when the skin has no hint object, hints look as usual.
// Freeing the component (or clearing Active) gives the application its plain hint window back.

#include "vcl/TComponent.h"

class TspSkinData;

class TspSkinHint : public TComponent
{
public:
    explicit TspSkinHint(TComponent* AOwner);
    ~TspSkinHint() override;

    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    bool Active() const { return FActive; }
    void SetActive(bool Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Install();
    void Uninstall();

    TspSkinData* FSkinData = nullptr;
    bool FActive = true;
    bool FInstalled = false;
};

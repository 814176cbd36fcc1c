#pragma once
// The skinned hint: while Active, the application shows its hints in a TspSkinHintWindow drawn
// from the "HINT" object of SkinData (frame picture fitted by the nine-part builder, background
// colour, font). Without a skin, or when the skin has no hint object, hints look as usual.
// Freeing the component (or clearing Active) gives the application its plain hint window back.

#include "skin/TspSkinComponent.h"

class TspSkinHint : public TspSkinComponent
{
public:
    explicit TspSkinHint(TComponent* AOwner);
    ~TspSkinHint() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);

    // A hint showing now was drawn from the old skin: it is taken down.
    void ChangeSkinData() override;

private:
    void Install();
    void Uninstall();

    bool FActive = true;
    bool FInstalled = false;
};

#pragma once
// The skinned hint: while Active, the application shows its hints in a TspSkinHintWindow drawn
// from the "HINT" object of SkinData (frame picture fitted by the nine-part builder, background
// colour, font). Without a skin, or when the skin has no hint object, hints look as usual.
// Freeing the component (or clearing Active) gives the application its plain hint window back.
// A window of the program may also show a text of its own through the component (ActivateHint):
// the text belongs to the window under the point it is shown at, and goes by itself once the
// pointer is no longer over that window or the window can no longer take input (a popup menu or a
// modal dialog came over it), as the system's tips watch their tool.

#include "skin/TspSkinComponent.h"
#include "vcl/Closure.h"
#include "vcl/Types.h"
#include "win/WinTypes.h"

#include <memory>

class TspSkinHintWindow;
class TTimer;

class TspSkinHint : public TspSkinComponent
{
public:
    explicit TspSkinHint(TComponent* AOwner);
    ~TspSkinHint() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);

    // A hint showing now was drawn from the old skin: it is taken down.
    void ChangeSkinData() override;

    // Shows AHint in the component's own skinned hint window below the screen point P (the
    // mouse), right above it where there is no room below, whole on the screen; apart from the
    // application's control hints. An empty text hides it. The text is watched while it shows
    // (see above).
    void ActivateHint(const TPoint& P, const String& AHint);
    void HideHint();
    // The window the shown text belongs to (null when none shows).
    HWND HintOwner() const { return FOwner; }
    // Told when the text went by itself because the pointer left its window.
    TNotifyEvent OnAutoHide;
    // The window the text shows in (null before the first ActivateHint).
    TspSkinHintWindow* HintWindow() const { return FWindow.get(); }

private:
    void Install();
    void Uninstall();
    void WatchPointer(TObject* Sender);
    bool PointerStillOnOwner() const;

    bool FActive = true;
    bool FInstalled = false;
    std::unique_ptr<TspSkinHintWindow> FWindow;
    HWND FOwner = nullptr;
    std::unique_ptr<TTimer> FWatch;
};

#pragma once
// A soft drop shadow around the form that owns the component: a separate borderless, layered,
// click-through window kept directly below the form, showing a nine-slice stretch of a small
// shadow picture (the skin's "formshadow" record named SkinDataName, or pictures handed over by
// SetShadowParam). The shadow follows the form through the thread's window-procedure hooks
// (WH_CALLWNDPROC and WH_CALLWNDPROCRET), one pair shared by every shadow of the process: it
// moves with the form, is drawn again when the form is sized, and hides while the form is hidden,
// minimized or maximized. Without a usable record it runs but draws nothing.
//
// The display shows layered pictures opaque when windows are real SDL windows (it has no
// per-pixel window transparency); the headless display keeps their alpha.

#include "skin/TspSkinComponent.h"
#include "win/WindowHooks.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TCustomForm;
class TForm;
class TTimer;
class TspDynamicSkinForm;

enum UpdateAction
{
    uaResize = 0,
    uaMove = 1,
    uaDelayed = 3,
    uaUpdate = 4,
};

class TKVDFormShadow : public TspSkinComponent
{
public:
    // The window property that links a form's window to its shadow.
    static constexpr const char* ShadowControlPropName = "PROP_SHADOW_PTR";

    explicit TKVDFormShadow(TComponent* AOwner);
    ~TKVDFormShadow() override;

    const String& SkinDataName() const { return FSkinDataName; }
    void SetSkinDataName(const String& Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    // The part of the picture that lies under the form (fully opaque mask pixels) stays clear.
    bool HideOpaquePixels() const { return FHideOpaquePixels; }
    void SetHideOpaquePixels(bool Value);
    // 0..255; scales every opacity.
    int Alpha() const { return FAlpha; }
    virtual void SetAlpha(int Value);

    // Hands over the shadow's pictures (copied): the colour picture and the mask (its blue channel
    // is the opacity), both of one size, the nine-slice corner points and how far the shadow
    // reaches beyond the form on each side. Pictures missing or of different sizes return the
    // component to the skin's pictures.
    void SetShadowParam(TBitmap* ColorPicture, TBitmap* MaskPicture, POINT LTPoint, POINT RBPoint, int LeftSpacing,
                        int TopSpacing, int RightSpacing, int BottomSpacing);

    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;

    virtual TCustomForm* GetTargetForm() const;
    // Builds the premultiplied picture from the colour picture and the mask.
    virtual void UpdateShadowData();
    // The shadow picture for a window of Rect's size: the borders copied one to one, the column
    // and row after the first borders repeated across the middle; null when there is nothing.
    virtual std::unique_ptr<TBitmap> RenderShadow(const RECT& Rect) const;
    virtual void UpdateShadow(UpdateAction Action);

    // What a window or a test reads.
    bool Initialized() const { return FInitialized; }
    bool FormHandled() const { return FFormHandled; }
    // The shadow's window, null until first needed.
    TForm* ShadowWindow() const { return FShadowWindow; }
    int ImageWidth() const { return FImageWidth; }
    int ImageHeight() const { return FImageHeight; }
    // The premultiplied picture: blue, green, red, alpha a pixel (one 32-bit value each), rows
    // bottom-up.
    const std::vector<std::uint32_t>& AlphaBuffer() const { return FAlphaBuffer; }
    static int HookRefCount() { return WndProcHookRefCount; }
    static bool HooksInstalled() { return WndProcHookHandle != nullptr; }

protected:
    virtual void InitializeResources();
    virtual bool Initialize();
    virtual void Deinitialize();
    virtual void HandleForm();
    virtual void UnhandleForm();
    virtual void ProcessFormMessage(const CWPSTRUCT& Message);
    virtual void ProcessFormRetMessage(const CWPRETSTRUCT& Message);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    static LRESULT CallWndProcHook(int Code, WPARAM WParam, LPARAM LParam);
    static LRESULT CallWndRetProcHook(int Code, WPARAM WParam, LPARAM LParam);
    static TKVDFormShadow* ShadowOf(HWND Window);
    void OnUpdateTimer(TObject* Sender);
    void FreePictures();

    String FSkinDataName = "FormShadow";
    bool FEnabled = true;
    bool FHideOpaquePixels = true;
    int FAlpha = 255;

    bool FInitialized = false;
    bool FFormHandled = false;
    bool FOwnPictures = false;
    int FImageWidth = 0;
    int FImageHeight = 0;
    int FLeftSpacing = 0;
    int FTopSpacing = 0;
    int FRightSpacing = 0;
    int FBottomSpacing = 0;
    int FBorderLeft = 0;
    int FBorderTop = 0;
    int FBorderRight = 0;
    int FBorderBottom = 0;
    int FControlIndex = -1;
    TspDynamicSkinForm* FSkinForm = nullptr;
    TForm* FShadowWindow = nullptr;
    std::vector<std::uint32_t> FAlphaBuffer;
    std::unique_ptr<TBitmap> FColorPicture;
    std::unique_ptr<TBitmap> FMaskBitmap;
    TTimer* FUpdateTimer = nullptr;
    // The form's window that carries the property while the form is handled.
    HWND FHandledWindow = nullptr;

    // Shared by every shadow; touched on the user-interface thread only.
    static HHOOK WndProcHookHandle;
    static HHOOK WndProcRetHookHandle;
    static int WndProcHookRefCount;
    // Shadows whose form has no window yet or lost it.
    static std::unique_ptr<std::vector<TKVDFormShadow*>> UnhandledForms;
};

namespace Kvdformshadow
{
// Puts the form shadow on the palette page "KVDComponents".
void Register();
} // namespace Kvdformshadow

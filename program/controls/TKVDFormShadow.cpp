/*
 * Keeps a layered window under the owning form and paints a stretched shadow picture into it. The
 * pictures come from the skin record or from SetShadowParam; UpdateShadowData merges colour and
 * mask into FAlphaBuffer, RenderShadow stretches that buffer, and UpdateShadow places and paints
 * the window. Initialize installs two shared thread hooks, whose callbacks find the shadow through
 * a property on the form's window and turn messages into update actions. After a change of
 * pictures or opacity the buffer must be rebuilt before UpdateShadow, because drawing reads the
 * buffer and not the pictures.
 */
#include "controls/TKVDFormShadow.h"

#include "controls/TKVDFormShadowSkinData.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinData.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TForm.h"
#include "vcl/TTimer.h"
#include "win/LayeredWindow.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <cstring>

HHOOK TKVDFormShadow::WndProcHookHandle = nullptr;
HHOOK TKVDFormShadow::WndProcRetHookHandle = nullptr;
// Counts the initialized shadows. Initialize raises it as one of its last steps, and the
// Deinitialize that finds it at 1 removes both hooks.
int TKVDFormShadow::WndProcHookRefCount = 0;
// Exists from the first Initialize until the last Deinitialize, so users of the list test the
// pointer first.
std::unique_ptr<std::vector<TKVDFormShadow*>> TKVDFormShadow::UnhandledForms;

namespace
{
// The shadow's window: borderless, layered, click-through and never activated.
class TShadowForm : public TForm
{
public:
    explicit TShadowForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetBorderStyle(bsNone);
        // A disabled window receives no mouse or keyboard input.
        SetEnabled(false);
        SetColor(clBlack);
    }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TForm::CreateParams(Params);
        // The bits are added after the base class has filled Params, so its own styles survive.
        // UpdateLayeredWindow works only on a window that has WS_EX_LAYERED.
        Params.ExStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
    }
};

// A picture as 32-bit pixels B, G, R, A, rows bottom-up.
std::vector<std::uint32_t> BottomUpPixels(TBitmap* Bitmap)
{
    // Rows are copied as W * 4 bytes, so the bitmap must hold 32-bit pixels. With H = 3, row 0 of
    // the result comes from ScanLine(2).
    const int W = Bitmap->Width(), H = Bitmap->Height();
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(W) * static_cast<size_t>(H));
    for (int Row = 0; Row < H; ++Row)
        std::memcpy(&Pixels[static_cast<size_t>(Row) * static_cast<size_t>(W)], Bitmap->ScanLine(H - 1 - Row),
                    static_cast<size_t>(W) * 4);
    return Pixels;
}

// A picture of another kind as a class-library bitmap.
std::unique_ptr<TBitmap> BitmapOf(const TspSkinPicture& Picture, const RECT& Part)
{
    const int W = Part.right - Part.left, H = Part.bottom - Part.top;
    auto Bitmap = std::make_unique<TBitmap>(W, H);
    for (int Y = 0; Y < H; ++Y)
    {
        auto* Row = static_cast<std::uint8_t*>(Bitmap->ScanLine(Y));
        for (int X = 0; X < W; ++X)
        {
            // The lowest byte goes first: 0xFF102030 is stored as 30, 20, 10, FF, that is blue,
            // green, red, alpha.
            const std::uint32_t P = Picture.Pixel(Part.left + X, Part.top + Y);
            Row[X * 4 + 0] = static_cast<std::uint8_t>(P);
            Row[X * 4 + 1] = static_cast<std::uint8_t>(P >> 8);
            Row[X * 4 + 2] = static_cast<std::uint8_t>(P >> 16);
            Row[X * 4 + 3] = static_cast<std::uint8_t>(P >> 24);
        }
    }
    return Bitmap;
}
} // namespace

TKVDFormShadow::TKVDFormShadow(TComponent* AOwner) : TspSkinComponent(AOwner)
{
    FUpdateTimer = new TTimer(this);
    FUpdateTimer->SetEnabled(false);
    FUpdateTimer->SetInterval(10);
    FUpdateTimer->SetOnTimer(Bind(this, &TKVDFormShadow::OnUpdateTimer));
    // The pictures and the buffer are prepared before Initialize, which ends by drawing from them.
    // The timer has to exist by then as well, since UpdateShadow may start it.
    InitializeResources();
    UpdateShadowData();
    Initialize();
}

TKVDFormShadow::~TKVDFormShadow()
{
    // For an initialized shadow this also frees the shadow window and takes the object off the
    // static list, so no hook callback can reach it afterwards.
    Deinitialize();
    FAlphaBuffer.clear();
    FreePictures();
}

TCustomForm* TKVDFormShadow::GetTargetForm() const
{
    // Null when the owner is not a form; Initialize then fails and no shadow appears.
    return dynamic_cast<TCustomForm*>(Owner());
}

void TKVDFormShadow::FreePictures()
{
    FColorPicture.reset();
    FMaskBitmap.reset();
}

void TKVDFormShadow::SetSkinDataName(const String& Value)
{
    if (Value == FSkinDataName)
        return;
    FSkinDataName = Value;
    // While pictures from SetShadowParam are in use this changes nothing on screen; the new name
    // counts once the component returns to the skin's pictures.
    ChangeSkinData();
}

void TKVDFormShadow::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (Value)
        Initialize();
    else
        Deinitialize();
}

void TKVDFormShadow::SetHideOpaquePixels(bool Value)
{
    if (Value == FHideOpaquePixels)
        return;
    FHideOpaquePixels = Value;
    UpdateShadowData();
    UpdateShadow(uaUpdate);
}

void TKVDFormShadow::SetAlpha(int Value)
{
    // Clamping comes before the comparison, so setting 300 while the value is 255 counts as no
    // change.
    Value = std::clamp(Value, 0, 255);
    if (Value == FAlpha)
        return;
    FAlpha = Value;
    UpdateShadowData();
    UpdateShadow(uaUpdate);
}

void TKVDFormShadow::SetSkinData(TspSkinData* Value)
{
    TspSkinComponent::SetSkinData(Value);
    ChangeSkinData();
}

void TKVDFormShadow::ChangeSkinData()
{
    // Pictures handed over by SetShadowParam take precedence over the skin, so a skin change must
    // not replace them.
    if (FOwnPictures || ComponentState().Contains(csDestroying))
        return;
    InitializeResources();
    UpdateShadowData();
    UpdateShadow(uaUpdate);
}

void TKVDFormShadow::SetShadowParam(TBitmap* ColorPicture, TBitmap* MaskPicture, POINT LTPoint, POINT RBPoint,
                                    int LeftSpacing, int TopSpacing, int RightSpacing, int BottomSpacing)
{
    if (ColorPicture && MaskPicture && ColorPicture->Width() == MaskPicture->Width() &&
        ColorPicture->Height() == MaskPicture->Height())
    {
        FreePictures();
        FColorPicture = std::make_unique<TBitmap>();
        FColorPicture->Assign(ColorPicture);
        FMaskBitmap = std::make_unique<TBitmap>();
        FMaskBitmap->Assign(MaskPicture);
        FOwnPictures = true;
        FLeftSpacing = LeftSpacing;
        FTopSpacing = TopSpacing;
        FRightSpacing = RightSpacing;
        FBottomSpacing = BottomSpacing;
        FImageWidth = MaskPicture->Width();
        FImageHeight = MaskPicture->Height();
        FBorderLeft = LTPoint.x;
        FBorderTop = LTPoint.y;
        // The corner points are positions in the picture, but the right and bottom borders are
        // kept as thicknesses: a width of 40 with RBPoint.x = 28 gives a right border of 12.
        FBorderRight = FImageWidth - RBPoint.x;
        FBorderBottom = FImageHeight - RBPoint.y;
    }
    else
    {
        FreePictures();
        InitializeResources();
        // Clearing the flag lets later skin changes take effect again.
        FOwnPictures = false;
    }
    UpdateShadowData();
    UpdateShadow(uaUpdate);
}

void TKVDFormShadow::InitializeResources()
{
    FreePictures();
    FImageWidth = FImageHeight = 0;
    TspSkinData* Skin = SkinData();
    // An index of -1 stands for no skin, an empty skin or no such record. The old pictures and
    // sizes are gone by then, so the next UpdateShadowData empties the buffer.
    FControlIndex = !Skin || Skin->Empty() ? -1 : Skin->GetControlIndex(FSkinDataName);
    auto* Record = skin_ctl::RecordAt<TKVDFormShadowSkinData>(Skin, FControlIndex);
    if (FControlIndex < 0 || !Record)
        return;
    // The mask is cut out of its picture by SkinRect, while the colour picture below is taken
    // whole. UpdateShadowData accepts the pair only if the colour picture has exactly the size of
    // SkinRect.
    if (const TspSkinPicture* Mask = Skin->Picture(Record->PictureIndex))
        FMaskBitmap = BitmapOf(*Mask, Record->SkinRect);
    if (Record->FormImageIndex != -1)
        if (const TspSkinPicture* Color = Skin->Picture(Record->FormImageIndex))
            FColorPicture = BitmapOf(*Color, RECT{0, 0, Color->Width(), Color->Height()});
    FImageWidth = FMaskBitmap ? FMaskBitmap->Width() : 0;
    FImageHeight = FMaskBitmap ? FMaskBitmap->Height() : 0;
    FLeftSpacing = Record->LeftSpacing;
    FTopSpacing = Record->TopSpacing;
    FRightSpacing = Record->RightSpacing;
    FBottomSpacing = Record->BottomSpacing;
    FBorderLeft = Record->LTPoint.x;
    FBorderTop = Record->LTPoint.y;
    FBorderRight = (Record->SkinRect.right - Record->SkinRect.left) - Record->RBPoint.x;
    FBorderBottom = (Record->SkinRect.bottom - Record->SkinRect.top) - Record->RBPoint.y;
}

void TKVDFormShadow::UpdateShadowData()
{
    if (!FColorPicture || !FMaskBitmap || FImageWidth <= 0 || FImageHeight <= 0 ||
        FColorPicture->Width() != FImageWidth || FColorPicture->Height() != FImageHeight ||
        FMaskBitmap->Width() != FImageWidth || FMaskBitmap->Height() != FImageHeight)
    {
        // Without usable pictures nothing is drawn, not the picture of an earlier skin.
        FAlphaBuffer.clear();
        return;
    }
    const std::vector<std::uint32_t> Color = BottomUpPixels(FColorPicture.get());
    const std::vector<std::uint32_t> Mask = BottomUpPixels(FMaskBitmap.get());
    std::vector<std::uint32_t> Buffer(Mask.size());
    for (size_t I = 0; I < Mask.size(); ++I)
    {
        // The opacity is the low byte of the mask pixel, its blue channel.
        std::uint32_t A = Mask[I] & 0xFF;
        // The test uses the mask value before FAlpha scales it, so the area under the form is
        // cleared at any Alpha setting.
        if (FHideOpaquePixels && A == 255)
        {
            Buffer[I] = 0;
            continue;
        }
        // Full opacity skips the scaling because the shift loses a little: 255 * 255 >> 8 is 254.
        // With FAlpha = 128 a mask value of 200 becomes 100.
        if (FAlpha != 255)
            A = (static_cast<std::uint32_t>(FAlpha) * A) >> 8;
        const std::uint32_t C = Color[I];
        // The colours are multiplied by the opacity because AC_SRC_ALPHA blending expects
        // premultiplied pixels. A channel of 255 at A = 128 becomes 127.
        const std::uint32_t B = ((C & 0xFF) * A) >> 8, G = (((C >> 8) & 0xFF) * A) >> 8,
                            R = (((C >> 16) & 0xFF) * A) >> 8;
        Buffer[I] = B | (G << 8) | (R << 16) | (A << 24);
    }
    FAlphaBuffer = std::move(Buffer);
}

std::unique_ptr<TBitmap> TKVDFormShadow::RenderShadow(const RECT& Rect) const
{
    const int W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
    // The size comparison keeps the row pointers below inside the buffer should image size and
    // buffer ever disagree.
    if (W < 1 || H < 1 || FAlphaBuffer.empty() ||
        FAlphaBuffer.size() != static_cast<size_t>(FImageWidth) * static_cast<size_t>(FImageHeight))
        return nullptr;
    // Maps a target position to a picture position. For Size = 100, ImageSize = 40 and borders 10
    // and 12, position 5 stays 5, 50 becomes 11 (the repeated line) and 95 becomes 35. The high
    // border is tested first, so it wins where a small window makes the two borders overlap.
    auto Source = [](int T, int Size, int ImageSize, int BorderLow, int BorderHigh) {
        int S = T;
        if (T > Size - BorderHigh)
            S = T + (ImageSize - Size);
        else if (T > BorderLow)
            S = BorderLow + 1;
        // Corner points outside the picture must not lead outside it.
        return std::clamp(S, 0, ImageSize - 1);
    };
    auto Picture = std::make_unique<TBitmap>(W, H);
    for (int Y = 0; Y < H; ++Y)
    {
        // Rows count from the bottom, as in the buffer.
        const int SY = Source(Y, H, FImageHeight, FBorderTop, FBorderBottom);
        auto* Row = static_cast<std::uint32_t*>(Picture->ScanLine(H - 1 - Y));
        const std::uint32_t* SourceRow = &FAlphaBuffer[static_cast<size_t>(SY) * static_cast<size_t>(FImageWidth)];
        for (int X = 0; X < W; ++X)
            Row[X] = SourceRow[Source(X, W, FImageWidth, FBorderLeft, FBorderRight)];
    }
    return Picture;
}

void TKVDFormShadow::UpdateShadow(UpdateAction Action)
{
    // Deinitialize clears FInitialized and then calls here, which is how the shadow window gets
    // freed.
    if (!FInitialized)
    {
        delete FShadowWindow;
        FShadowWindow = nullptr;
        return;
    }
    TCustomForm* Form = GetTargetForm();
    if (!Form)
        return;
    if (!FShadowWindow)
        FShadowWindow = new TShadowForm(this);
    // HandleAllocated is asked first so that hiding does not create a window merely to hide it.
    auto Hide = [&] {
        if (FShadowWindow->HandleAllocated() && IsWindowVisible(FShadowWindow->Handle()))
            ShowWindow(FShadowWindow->Handle(), SW_HIDE);
    };
    if (!FFormHandled || !FHandledWindow)
    {
        Hide();
        return;
    }
    const TWindowState State = FSkinForm ? FSkinForm->WindowState() : Form->WindowState();
    if (!IsWindowVisible(FHandledWindow) || State == wsMinimized || State == wsMaximized)
    {
        Hide();
        return;
    }
    // The form's rectangle grows by the spacings: a form from 100 to 500 across with 8 on both
    // sides gives 92 to 508.
    RECT Rect{};
    GetWindowRect(FHandledWindow, &Rect);
    Rect.left -= FLeftSpacing;
    Rect.top -= FTopSpacing;
    Rect.right += FRightSpacing;
    Rect.bottom += FBottomSpacing;
    const HWND Shadow = FShadowWindow->Handle();
    // Shown without activation: the form keeps the focus.
    if (!IsWindowVisible(Shadow) && Action != uaDelayed)
        ShowWindow(Shadow, SW_SHOWNOACTIVATE);
    switch (Action)
    {
    case uaMove:
        // Passing the form's window as the insert-after argument places the shadow directly below
        // it. A move keeps the picture already painted, so nothing is rendered here.
        SetWindowPos(Shadow, FHandledWindow, Rect.left, Rect.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    case uaDelayed:
        // The work is left to the timer, which calls back with uaUpdate; a hidden shadow stays
        // hidden until then.
        FUpdateTimer->SetEnabled(true);
        break;
    case uaResize:
    case uaUpdate:
    {
        std::unique_ptr<TBitmap> Picture = RenderShadow(Rect);
        // This call sets the stacking order only; position and size come with the picture in
        // UpdateLayeredWindow.
        SetWindowPos(Shadow, FHandledWindow, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        if (Picture)
        {
            POINT Dst{Rect.left, Rect.top};
            SIZE Size{Rect.right - Rect.left, Rect.bottom - Rect.top};
            POINT Src{0, 0};
            BLENDFUNCTION Blend;
            Blend.BlendOp = AC_SRC_OVER;
            // The constant stays at 255 because FAlpha is already worked into the pixels.
            Blend.SourceConstantAlpha = 255;
            Blend.AlphaFormat = AC_SRC_ALPHA;
            UpdateLayeredWindow(Shadow, nullptr, &Dst, &Size, Picture->Canvas()->Handle(), &Src, 0, &Blend, ULW_ALPHA);
        }
        break;
    }
    }
}

void TKVDFormShadow::OnUpdateTimer(TObject*)
{
    // Switching the timer off first makes it fire once, so several delayed requests before the
    // tick end in one redraw.
    FUpdateTimer->SetEnabled(false);
    UpdateShadow(uaUpdate);
}

bool TKVDFormShadow::Initialize()
{
    if (ComponentState().Contains(csDesigning) || !FEnabled || FInitialized)
        return false;
    TCustomForm* Form = GetTargetForm();
    if (!Form)
        return false;
    if (!WndProcHookHandle)
    {
        // The hook covers just the calling thread, so the form's window has to belong to that same
        // thread.
        WndProcHookHandle = SetWindowsHookEx(WH_CALLWNDPROC, &CallWndProcHook, nullptr, GetCurrentThreadId());
        if (!WndProcHookHandle)
            return false;
    }
    if (!WndProcRetHookHandle)
    {
        WndProcRetHookHandle = SetWindowsHookEx(WH_CALLWNDPROCRET, &CallWndRetProcHook, nullptr, GetCurrentThreadId());
        if (!WndProcRetHookHandle)
        {
            // The first hook is taken back only if no initialized shadow relies on it.
            if (WndProcHookRefCount == 0)
            {
                UnhookWindowsHookEx(WndProcHookHandle);
                WndProcHookHandle = nullptr;
            }
            return false;
        }
    }
    if (!UnhandledForms)
        UnhandledForms = std::make_unique<std::vector<TKVDFormShadow*>>();
    // A form without a window waits in the list until CallWndRetProcHook sees its WM_CREATE.
    if (Form->HandleAllocated())
        HandleForm();
    else
        UnhandledForms->push_back(this);
    // Must be set before UpdateShadow, which would otherwise take its clean-up branch and delete
    // the shadow window.
    FInitialized = true;
    ++WndProcHookRefCount;
    UpdateShadow(uaUpdate);
    return true;
}

void TKVDFormShadow::Deinitialize()
{
    if (!FInitialized || WndProcHookRefCount <= 0)
        return;
    UnhandleForm();
    // This has to follow UnhandleForm, which puts the shadow back on the list; in the other order
    // the static list could keep a pointer to a destroyed object.
    if (UnhandledForms)
        std::erase(*UnhandledForms, this);
    // The count still includes this shadow here, so 1 means it is the last one.
    if (WndProcHookRefCount == 1)
    {
        UnhookWindowsHookEx(WndProcHookHandle);
        UnhookWindowsHookEx(WndProcRetHookHandle);
        WndProcHookHandle = WndProcRetHookHandle = nullptr;
        UnhandledForms.reset();
    }
    FInitialized = false;
    --WndProcHookRefCount;
    UpdateShadow(uaUpdate);
}

void TKVDFormShadow::HandleForm()
{
    TCustomForm* Form = GetTargetForm();
    if (!Form || !Form->HandleAllocated())
        return;
    FHandledWindow = Form->Handle();
    // From here on the hook callbacks find this object from the window handle alone.
    SetProp(FHandledWindow, ShadowControlPropName, reinterpret_cast<HANDLE>(this));
    if (UnhandledForms)
        std::erase(*UnhandledForms, this);
    // A skin form already known is kept; otherwise the first one among the form's components is
    // used.
    if (!FSkinForm)
        for (int I = 0; I < Form->ComponentCount(); ++I)
            if (auto* SkinForm = dynamic_cast<TspDynamicSkinForm*>(Form->Components(I)))
            {
                FSkinForm = SkinForm;
                break;
            }
    FFormHandled = true;
}

void TKVDFormShadow::UnhandleForm()
{
    if (!FFormHandled)
        return;
    // The property goes with the window it was put on, also when the form is half destroyed.
    if (FHandledWindow && IsWindow(FHandledWindow))
        RemoveProp(FHandledWindow, ShadowControlPropName);
    FHandledWindow = nullptr;
    // A new window of the form is picked up again.
    if (UnhandledForms && std::find(UnhandledForms->begin(), UnhandledForms->end(), this) == UnhandledForms->end())
        UnhandledForms->push_back(this);
    // Forgotten along with the window; HandleForm searches for it again.
    FSkinForm = nullptr;
    FFormHandled = false;
}

TKVDFormShadow* TKVDFormShadow::ShadowOf(HWND Window)
{
    // GetProp returns null for a window without the property, which is how the hooks skip windows
    // that have no shadow.
    return reinterpret_cast<TKVDFormShadow*>(GetProp(Window, ShadowControlPropName));
}

LRESULT TKVDFormShadow::CallWndProcHook(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HC_ACTION)
    {
        const auto& Message = *reinterpret_cast<const CWPSTRUCT*>(LParam);
        if (TKVDFormShadow* Shadow = ShadowOf(Message.hwnd))
            Shadow->ProcessFormMessage(Message);
    }
    return CallNextHookEx(WndProcHookHandle, Code, WParam, LParam);
}

LRESULT TKVDFormShadow::CallWndRetProcHook(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HC_ACTION)
    {
        // This hook runs after the window procedure has finished, so the form's new position and
        // size can already be read. A WM_CREATE result of 0 means the window was accepted.
        const auto& Message = *reinterpret_cast<const CWPRETSTRUCT*>(LParam);
        if (TKVDFormShadow* Shadow = ShadowOf(Message.hwnd))
            Shadow->ProcessFormRetMessage(Message);
        else if (Message.message == WM_CREATE && Message.lResult == 0 && UnhandledForms)
            for (TKVDFormShadow* Shadow : *UnhandledForms)
            {
                TCustomForm* Form = Shadow->GetTargetForm();
                if (Form && Form->HandleAllocated() && Form->Handle() == Message.hwnd)
                {
                    Shadow->HandleForm();
                    // HandleForm has just erased this shadow from the list being walked, so the
                    // loop must end here; going on would use invalid iterators.
                    break;
                }
            }
    }
    return CallNextHookEx(WndProcRetHookHandle, Code, WParam, LParam);
}

void TKVDFormShadow::ProcessFormMessage(const CWPSTRUCT&) {}

void TKVDFormShadow::ProcessFormRetMessage(const CWPRETSTRUCT& Message)
{
    if (!FInitialized || !FShadowWindow || !FHandledWindow || Message.hwnd != FHandledWindow)
        return;
    TCustomForm* Form = GetTargetForm();
    switch (Message.message)
    {
    case WM_DESTROY:
        // The window still exists during WM_DESTROY, so the property can be removed from it.
        UnhandleForm();
        break;
    case WM_MOVE:
    case WM_MOVING:
    {
        // If the update costs the form its activation, the focus is given back to it.
        const bool WasActive = Form && Form->Active();
        UpdateShadow(uaMove);
        if (WasActive && Form && !Form->Active())
            Form->SetFocus();
        break;
    }
    case WM_SIZE:
    case WM_SIZING:
        UpdateShadow(uaResize);
        break;
    case WM_ACTIVATE:
    case WM_NCHITTEST:
        // Hit tests arrive with nearly every mouse movement; the delay merges them into far fewer
        // redraws.
        UpdateShadow(uaDelayed);
        break;
    case WM_SHOWWINDOW:
        // A wParam of 0 means the form is about to be hidden. The message comes before the change,
        // so visibility is checked later, from the timer.
        if (!Message.wParam)
            UpdateShadow(uaDelayed);
        break;
    default:
        break;
    }
}

void TKVDFormShadow::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
    {
        // The form itself is going away, so its window is released while the shadow still exists.
        if (AComponent == Owner())
            UnhandleForm();
        // Avoids a dangling pointer when the skin component is removed before the shadow.
        if (AComponent == FSkinForm)
            FSkinForm = nullptr;
    }
    else if (Operation == opInsert && !FSkinForm)
        if (auto* SkinForm = dynamic_cast<TspDynamicSkinForm*>(AComponent))
            FSkinForm = SkinForm;
}

namespace Kvdformshadow
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDFormShadow>("TKVDFormShadow")});
}
} // namespace Kvdformshadow

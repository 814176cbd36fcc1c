/*
 * Asks a page source for its property pages and opens the platform's modal frame with them on the
 * filter. A null argument, a source without the interface or an empty page list ends in false
 * before any frame is opened.
 */
#include "devices/PropertyFrame.h"

#include "com/ComPtr.h"
#include "com/PropertyPages.h"
#include "com/TaskMemory.h"
#include "core/DataModule.h"
#include "skin/TspDynamicSkinForm.h"
#include "vcl/PropertyFrame.h"
#include "vcl/TForm.h"

namespace devices
{
namespace
{
// The frame wears the program's form skin, like the dialogs that open it.
void SkinPropertyFrame(TForm& Frame)
{
    auto* Skin = new TspDynamicSkinForm(&Frame);
    Skin->SetName("SkinForm");
    Skin->SetSizeable(false);
    Skin->SetSysMenu(false);
    Skin->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
}
} // namespace

bool ShowPropertyFrame(HWND Owner, IUnknown* Filter, IUnknown* PageSource)
{
    if (!Filter || !PageSource)
        return false;
    ComPtr<ISpecifyPropertyPages> Pages;
    if (FAILED(PageSource->QueryInterface(IID_PPV_ARGS(&Pages))) || !Pages)
        return false;
    CAUUID List{0, nullptr};
    if (FAILED(Pages->GetPages(&List)))
        return false;
    bool Shown = false;
    if (List.cElems > 0)
    {
        // Registered ahead of the frame call, so the look is in place when the frame is made.
        SetPropertyFrameLook(&SkinPropertyFrame);
        IUnknown* Objects[] = {Filter};
        Shown = SUCCEEDED(
            OleCreatePropertyFrame(Owner, 230, 30, nullptr, 1, Objects, List.cElems, List.pElems, 0, 0, nullptr));
    }
    // GetPages allocates the array for its caller, so it is freed whether or not a frame was
    // shown.
    CoTaskMemFree(List.pElems);
    return Shown;
}
} // namespace devices

#include "devices/PropertyFrame.h"

#include "com/ComPtr.h"
#include "com/TaskMemory.h"
#include "com/PropertyPages.h"

namespace devices
{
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
        IUnknown* Objects[] = {Filter};
        Shown = SUCCEEDED(OleCreatePropertyFrame(Owner, 230, 30, nullptr, 1, Objects, List.cElems, List.pElems, 0, 0,
                                                 nullptr));
    }
    CoTaskMemFree(List.pElems);
    return Shown;
}
} // namespace devices

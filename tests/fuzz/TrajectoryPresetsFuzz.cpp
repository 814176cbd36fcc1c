// Feeds arbitrary bytes to the trajectory catalogue as its presets file, read by the list view
// that shows them (with the preview pictures drawn from the paths read). What it read is saved and
// read again twice: an item that cannot be drawn may be dropped on the first way round, but from
// then on the file must stay as it is.
#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "catalogue/TOverlayTrajectoryListView.h"
#include "com/Apartment.h"
#include "display/Display.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TForm.h"
#include "vcl/TImageList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
// A catalogue on a form, with the large pictures its previews go into, made once.
class Catalogue
{
public:
    Catalogue()
    {
        fuzz::Check(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), "the thread joins a COM apartment");
        display::UseHeadless();
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetBounds(0, 0, 320, 220);
        auto* Images = new TImageList(FForm.get(), 40, 30);
        TBitmap First;
        First.SetSize(40, 30);
        First.Canvas()->FillRect(TRect(0, 0, 40, 30));
        Images->Add(&First, nullptr);
        View = new TOverlayTrajectoryListView(FForm.get());
        View->SetParent(FForm.get());
        View->SetBounds(0, 0, 300, 200);
        View->SetLargeImages(Images);
        View->SetSavePresetPath(fuzz::ScratchFolder() + "/presets.xml");
    }

    TOverlayTrajectoryListView* View = nullptr;

private:
    std::unique_ptr<TForm> FForm;
};

std::string SaveAndLoad(TOverlayTrajectoryListView& View)
{
    fuzz::Check(View.Save() && View.Load(), "presets read are saved and read back");
    return View.PresetsText();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    static Catalogue Presets;
    TOverlayTrajectoryListView& View = *Presets.View;
    fuzz::WriteScratchFile("presets.xml", Data, Size);
    if (!View.Load())
        return 0;
    const std::string Once = SaveAndLoad(View);
    fuzz::Check(SaveAndLoad(View) == Once, "presets saved and read back twice stay as they were");
    return 0;
}

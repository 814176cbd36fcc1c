/*
 * Runs a tuner control on a headless form and recognises its live picture by the colour of a
 * single pixel. The constructor builds the form, the control and the wrapper over the control's
 * interface; StartTuner must then succeed before WaitForTint can see a picture. WaitForTint polls
 * Shows while handling messages on the calling thread, and Shows compares a snapshot with the
 * colour BandColour computes for the tint.
 */
#include "DevicesBenchRig.h"

#include "com/Apartment.h"
#include "display/Display.h"
#include "media/core/QELOstrel3.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace devices_bench
{
namespace
{
// The lower band of a test card of that tint (BT.601 from its Y, U and V), as B, G, R.
std::array<int, 3> BandColour(unsigned tint)
{
    const double y = 1.164 * (48 - 16);
    // The remainder is taken before the sum, so u and v stay within -32 to 31 and the tints repeat
    // after 64. Tint 0 gives B, G, R = 0, 76, 0 and tint 1 gives 47, 18, 71, further apart than
    // the tolerance in Shows.
    const double u = 96 + tint * 37 % 64 - 128.0;
    const double v = 96 + tint * 53 % 64 - 128.0;
    auto clamp = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return {clamp(y + 2.017 * u), clamp(y - 0.392 * u - 0.813 * v), clamp(y + 1.596 * v)};
}
} // namespace

DevicesBenchRig::DevicesBenchRig()
{
    display::UseHeadless();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FInitialized = CoInitialize(nullptr) == S_OK;
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBounds(0, 0, 340, 260);
    FHost = new TCHestan4(FForm.get());
    FHost->SetParent(FForm.get());
    FHost->SetBounds(10, 10, 320, 240);
    FForm->Show();
    Application->ProcessMessages();
    FWrapper = std::make_unique<CHestanWrapper>(FHost->DefaultInterface());
}

DevicesBenchRig::~DevicesBenchRig()
{
    // The wrapper works on the control's interface, so it goes before the form that owns the
    // control. COM is closed last.
    FWrapper.reset();
    FForm.reset();
    Application->ProcessMessages();
    if (FInitialized)
        CoUninitialize();
}

bool DevicesBenchRig::StartTuner(const char* name, int typeWord)
{
    FWrapper->tunerTypeMask = 31;
    if (!FWrapper->RedetectTuners())
        return false;
    int found = -1;
    for (int i = 0; i < FWrapper->GetTunerCount() && found < 0; ++i)
    {
        // Name and type word are read from the selected tuner, so each candidate has to be
        // selected first.
        FWrapper->SetTunerNum(i);
        if (FWrapper->GetTunerName() == name && FWrapper->GetTunerTypeWord() == typeWord)
            found = i;
    }
    if (found < 0)
        return false;
    FWrapper->SetTunerNum(found);
    const std::string app = std::string(QEL_INSTALLED_APP_DIR) + "/";
    const char* const files[] = {"DVBS_transponders.xml", "DVBT_networks.xml", "DVBC_networks.xml",
                                 "ATSC_networks.xml"};
    for (int i = 0; i < 4; ++i)
    {
        FWrapper->XMLInfo[i].path = app + files[i];
        FWrapper->XMLInfo[i].loaded = false;
    }
    FWrapper->StartTuner();
    if (!FWrapper->IsTunerStarted())
        return false;
    FWrapper->SetPreview(true);
    return true;
}

bool DevicesBenchRig::Shows(unsigned tint)
{
    IUnknown* object = FWrapper->GetSnapShot(true);
    if (!object)
        return false;
    ComPtr<IQELUncompressedVideoFrame> frame;
    object->QueryInterface(IID_PPV_ARGS(&frame));
    object->Release();
    if (!frame)
        return false;
    LONG width = 0, height = 0, stride = 0, space = 0;
    frame->get_Width(&width);
    frame->get_Height(&height);
    frame->get_Stride(0, &stride);
    frame->get_ColorSpace(&space);
    BYTE* pixels = nullptr;
    frame->get_Buffer(&pixels);
    if (!pixels || width <= 16 || height <= 16)
        return false;
    // Samples a point 8 rows above the lower edge and 16 pixels from the right. In a bottom-up
    // picture the lowest row comes first in memory, hence row 8; otherwise 576 rows give row 568.
    // The size check above keeps the point inside the picture.
    const LONG row = (space & QEL_CS_BOTTOM_UP) ? 8 : height - 8;
    const BYTE* p = pixels + row * stride + (width - 16) * 4;
    const std::array<int, 3> expected = BandColour(tint);
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(p[c] - expected[c]) > 24)
            return false;
    return true;
}

bool DevicesBenchRig::WaitForTint(unsigned tint, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!Shows(tint))
    {
        // Checked only after a failed look, so even a zero timeout examines one snapshot.
        if (std::chrono::steady_clock::now() > end)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace devices_bench

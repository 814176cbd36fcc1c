#pragma once
// What the files of the settings dialog share: control creation on the form skin and the
// dialog's fixed numbers. Private to TfrmSettings*.cpp.

#include "core/DataModule.h"
#include "devices/_DVB_S_Channel.h"
#include "vcl/TWinControl.h"

namespace settings_form
{
// The form skin of the program (null without the data module).
inline TspSkinData* FormSkin()
{
    return AppDataModule ? AppDataModule->FormSkinData : nullptr;
}

// A control of the dialog: owned by the form, on its parent, named, placed.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height)
{
    auto* Control = new T(Owner);
    Control->SetName(Name);
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    if constexpr (requires { Control->SetSkinData(FormSkin()); })
        Control->SetSkinData(FormSkin());
    return Control;
}

// Pages of the page control.
constexpr int PageDeviceParameters = 0;
constexpr int PageChannels = 1;
constexpr int PageSettings = 2;

// The message that makes a folder edit show its shortened folder.
constexpr UINT WM_SHOWSHORTPATH = 1031;

// The scan overlay's picture lies this far in from the list's sides, so that the text beside its
// symbol starts where the digital scan's fixed progress texts start (92 pixels in).
constexpr int ScanPictureMargin = 16;

// Time-shift lengths below this many ms are refused by Apply.
constexpr std::int32_t MinTimeshiftMs = 300000;

// Bit rates of the buffer estimate for digital tuners.
constexpr std::int32_t DVBStreamBitRate = 3000000;
constexpr std::int32_t ATSCStreamBitRate = 18000000;

// LNB values (kHz) by item of the LNB list: Ku band (also "Custom..." when no custom values are
// given), C band, circular.
using devices::KuHighBand;
using devices::KuLowBand;
using devices::KuSwitch;
constexpr std::int32_t CBandLow = 5150000;
constexpr std::int32_t CircularLow = 10750000;
constexpr int LNBCustomItem = 3;
} // namespace settings_form

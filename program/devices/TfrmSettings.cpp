#include "devices/TfrmSettings.h"

#include "vcl/TButton.h"
#include "vcl/TPageControl.h"
#include "vcl/TTabSheet.h"

namespace
{
TTabSheet* AddPage(TfrmSettings* Owner, TPageControl* Pages, const char* Name, const char* Caption)
{
    auto* Page = new TTabSheet(Owner);
    Page->SetName(Name);
    Page->SetPageControl(Pages);
    Page->SetCaption(Caption);
    return Page;
}

TButton* AddButton(TfrmSettings* Owner, const char* Name, const char* Caption, int Left, TModalResult Result)
{
    auto* Button = new TButton(Owner);
    Button->SetName(Name);
    Button->SetParent(Owner);
    Button->SetCaption(Caption);
    Button->SetBounds(Left, 372, 80, 25);
    Button->SetModalResult(Result);
    return Button;
}
} // namespace

// The pages are empty: the device, channel and folder settings come with the dialog's own work.
TfrmSettings::TfrmSettings(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmSettings");
    SetCaption("Settings");
    SetBounds(0, 0, 460, 420);
    SetPosition(poOwnerFormCenter);
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(8, 8, 436, 356);
    tabDeviceParameters = AddPage(this, PageControl, "tabDeviceParameters", "Device Parameters");
    tabChannels = AddPage(this, PageControl, "tabChannels", "Channels");
    tabSettings = AddPage(this, PageControl, "tabSettings", "Settings");
    btnOK = AddButton(this, "btnOK", "OK", 188, mrOk);
    btnCancel = AddButton(this, "btnCancel", "Cancel", 276, mrCancel);
    btnApply = AddButton(this, "btnApply", "Apply", 364, mrNone);
}

CChannelList* TfrmSettings::GetChannelList()
{
    return nullptr;
}

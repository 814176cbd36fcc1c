#pragma once
// The settings dialog: a page control with the pages "Device Parameters", "Channels" and
// "Settings", run modally; OK ends it with modal result 1.

#include "vcl/TForm.h"

class CChannelList;
class TButton;
class TPageControl;
class TTabSheet;

class TfrmSettings : public TForm
{
public:
    explicit TfrmSettings(TComponent* AOwner);

    // The dialog's list of scanned channels, owned by the dialog; null while no list is loaded.
    CChannelList* GetChannelList();

    TPageControl* PageControl = nullptr;
    TTabSheet* tabDeviceParameters = nullptr;
    TTabSheet* tabChannels = nullptr;
    TTabSheet* tabSettings = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;
    TButton* btnApply = nullptr;
};

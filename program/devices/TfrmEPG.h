#pragma once
// The programme-guide window ("EPG"): the events of the previewed digital service in a list with
// the columns Time, Duration, Caption, Language and Description. The screen window opens it
// modally as its owner and frees it when it closes. The list is filled from the digital server's
// programme information of the service previewed; while the server has none yet the list shows
// "Load events. Please wait ..." and is read again each second. Analog tuners and services without
// a guide keep that text. Esc and Close end the window. Its texts come in the program's language.

#include "vcl/TForm.h"

#include <memory>

class CDTVControlWrapper;
class CListViewExtension;
class TTimer;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinListView;
class TsiLang;
struct MSG;

class TfrmEPG : public TForm
{
public:
    explicit TfrmEPG(TComponent* AOwner);
    ~TfrmEPG() override;

    // The digital server of the current tuner, borrowed; null (the default) for an analog tuner
    // or none. Reads the guide at once.
    void SetDTVWrapper(CDTVControlWrapper* Wrapper);
    // Reads the previewed service's guide into the list; false (the list left empty) while the
    // server offers none.
    bool LoadEvents();

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void AppMessage(MSG& Msg, bool& Handled);

    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinListView* lvEvents = nullptr;
    TspSkinButton* btnDeleteAll = nullptr;
    TsiLang* siLang = nullptr;
    std::unique_ptr<CListViewExtension> ListExtension;

private:
    void btnDeleteAllClick(TObject* Sender);
    void RetryTimer(TObject* Sender);

    CDTVControlWrapper* FDTVWrapper = nullptr;
    TTimer* FRetry = nullptr;
    bool FHookPushed = false;
};

#pragma once
// The property frame's dialog: one tab per page, each showing the page's fields as a label and an
// edit (read-only where the page says so), and OK, Cancel and Apply. A typed value goes to its
// page at once; a value the page refuses marks its field, and Apply or OK then stays on that field
// with an alert sound. Apply (offered once a page reports a change) and OK have the changed pages
// write their values; Cancel leaves the objects as they were since the last Apply.

#include "com/ComPtr.h"
#include "com/PropertyPages.h"
#include "vcl/TForm.h"

#include <functional>
#include <vector>

class TDialogButton;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;

class TPropertyFrameForm : public TForm
{
public:
    // Pages already have their site and objects. Look runs before the controls are laid out.
    TPropertyFrameForm(HWND Owner, int X, int Y, const String& Caption, std::vector<ComPtr<IPropertyPage>> Pages,
                       const std::function<void(TForm&)>& Look);

    TPageControl* PageControl() const { return FPageControl; }
    TDialogButton* OkButton() const { return FOk; }
    TDialogButton* CancelButton() const { return FCancel; }
    TDialogButton* ApplyButton() const { return FApply; }
    // The edit of the field with this label on any page, or null.
    TEdit* FieldEdit(const String& Label) const;

    // A page reported a change.
    void PageChanged();
    // Writes the changed pages; false (with the field or page focused) when a value was refused.
    bool ApplyPages();

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    struct TFramePage
    {
        ComPtr<IPropertyPage> Page;
        TTabSheet* Sheet = nullptr;
        std::vector<TLabel*> Labels;
        std::vector<TEdit*> Edits;
        std::vector<bool> Refused;
    };

    void ShowFields(TFramePage& Page);
    void EditChange(TObject* Sender);
    void OkClick(TObject* Sender);
    void ApplyClick(TObject* Sender);

    HWND FOwner;
    std::vector<TFramePage> FPages;
    TPageControl* FPageControl = nullptr;
    TDialogButton* FOk = nullptr;
    TDialogButton* FCancel = nullptr;
    TDialogButton* FApply = nullptr;
    bool FFilling = false;
};

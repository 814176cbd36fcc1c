#pragma once
// The screen: its size and work area, the cursor table and the program-wide cursor, the forms and
// data modules of the program and the active form.

#include "vcl/ControlTypes.h"
#include "vcl/TComponent.h"

#include <vector>

class TCustomForm;
class TDataModule;
class TWinControl;

class TScreen : public TComponent
{
public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }

    // The cursor of a slot: the standard cursors at their negative numbers, the program's own
    // at the numbers it gave them.
    HCURSOR Cursors(int Index) const;
    void SetCursors(int Index, HCURSOR Value);
    // The cursor every window shows while it is not crDefault.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }
    int DataModuleCount() const { return static_cast<int>(FDataModules.size()); }
    TDataModule* DataModules(int Index) const { return FDataModules.at(static_cast<size_t>(Index)); }
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;

    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void AddDataModule(TDataModule* Module);
    void RemoveDataModule(TDataModule* Module);
    void SetActiveForm(TCustomForm* Form) { FActiveForm = Form; }

private:
    TCursor FCursor = crDefault;
    std::vector<TCustomForm*> FForms;
    std::vector<TDataModule*> FDataModules;
    TCustomForm* FActiveForm = nullptr;
};

extern TScreen* Screen;

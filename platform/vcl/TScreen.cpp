/*
 * Answers questions about the display, resolves cursor numbers to handles and keeps the lists of
 * forms and data modules. Forms and modules are entered and taken out by pointer through the Add
 * and Remove methods, and nothing here deletes them. The active form is looked up from the
 * system's active window first, with the form last set by SetActiveForm as the fallback.
 */
#include "vcl/TScreen.h"

#include "vcl/TCustomForm.h"
#include "vcl/TDataModule.h"
#include "win/Activation.h"
#include "win/Cursors.h"
#include "win/Monitors.h"
#include "win/SystemMetrics.h"

#include <algorithm>

// Set during static initialization, so static objects in other source files cannot count on it
// being ready.
TScreen* Screen = new TScreen(nullptr);

int TScreen::Width() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

TRect TScreen::WorkAreaRect() const
{
    MONITORINFO Info;
    if (GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &Info))
        return TRect(Info.rcWork);
    // If the monitor cannot be queried, the whole screen serves as the work area.
    return TRect(0, 0, Width(), Height());
}

// Standard numbers are resolved before the program's slots, so a cursor put into a slot with such
// a number is not returned here. A null result for crNone means that no cursor is shown.
HCURSOR TScreen::Cursors(int Index) const
{
    LPCSTR Standard = nullptr;
    switch (Index)
    {
    case crDefault:
    case crArrow:
        Standard = IDC_ARROW;
        break;
    case crNone:
        return nullptr;
    case crCross:
        Standard = IDC_CROSS;
        break;
    case crIBeam:
        Standard = IDC_IBEAM;
        break;
    case crSizeNESW:
        Standard = IDC_SIZENESW;
        break;
    case crSizeNS:
        Standard = IDC_SIZENS;
        break;
    case crSizeNWSE:
        Standard = IDC_SIZENWSE;
        break;
    case crSizeWE:
        Standard = IDC_SIZEWE;
        break;
    case crUpArrow:
        Standard = IDC_UPARROW;
        break;
    case crHourGlass:
        Standard = IDC_WAIT;
        break;
    case crNo:
    case crNoDrop:
        Standard = IDC_NO;
        break;
    case crAppStart:
        Standard = IDC_APPSTARTING;
        break;
    case crHelpCursor:
        Standard = IDC_HELP;
        break;
    case crHandPoint:
        Standard = IDC_HAND;
        break;
    case crSizeAll:
    case crDrag:
        Standard = IDC_SIZEALL;
        break;
    default:
        break;
    }
    if (Standard)
        return LoadCursor(nullptr, Standard);
    if (HCURSOR Own = WinCursors::GetSlot(Index))
        return Own;
    // A number with neither a standard cursor nor a filled slot gets the arrow.
    return LoadCursor(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(int Index, HCURSOR Value)
{
    WinCursors::SetSlot(Index, Value);
}

void TScreen::SetCursor(TCursor Value)
{
    // crDefault is stored as such, even though the arrow is put up at once in its place.
    FCursor = Value;
    ::SetCursor(Cursors(Value == crDefault ? crArrow : Value));
}

TCustomForm* TScreen::ActiveForm() const
{
    const HWND Active = GetActiveWindow();
    for (TCustomForm* Form : FForms)
        if (Form->HandleAllocated() && Form->Handle() == Active)
            return Form;
    // The remembered form counts only while it is still in the list.
    return std::find(FForms.begin(), FForms.end(), FActiveForm) != FForms.end() ? FActiveForm : nullptr;
}

TWinControl* TScreen::ActiveControl() const
{
    TCustomForm* Form = ActiveForm();
    return Form ? Form->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* Form)
{
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    // Dropping the pointer here keeps FActiveForm from outliving its form.
    if (FActiveForm == Form)
        FActiveForm = nullptr;
}

void TScreen::AddDataModule(TDataModule* Module)
{
    FDataModules.push_back(Module);
}

void TScreen::RemoveDataModule(TDataModule* Module)
{
    FDataModules.erase(std::remove(FDataModules.begin(), FDataModules.end(), Module), FDataModules.end());
}

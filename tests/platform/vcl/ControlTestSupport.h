#pragma once
// Helpers for tests of controls on the headless display: a borderless form shown on screen,
// clicks and keys injected at client points of a control, and pixel reads.

#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomControl.h"
#include "vcl/TForm.h"
#include "win/Input.h"

#include <cstdint>
#include <memory>

namespace control_tests
{
// A control that asks for its next paint while it paints, as a video window does for each new
// picture; it counts its paints.
class TRepaintingControl : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Invalidate();
    }
};

class FormFixture
{
public:
    explicit FormFixture(int Width = 400, int Height = 300)
    {
        display::UseHeadless();
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(50, 50, Width, Height);
    }
    ~FormFixture()
    {
        FForm.reset();
        Pump();
    }

    TForm* Form() const { return FForm.get(); }
    // The test's own folder (QEL_ROOT), removed afterwards.
    const std::string& Root() const { return FRoot.Path(); }
    void Show()
    {
        FForm->Show();
        Pump();
    }
    static void Pump() { testing_support::PumpApplication(); }
    static void Click(TControl* Control, int X, int Y, bool Double = false)
    {
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        WinInput::InjectMouseMove(P.x, P.y);
        for (int i = 0; i < (Double ? 2 : 1); ++i)
        {
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
            WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        }
        Pump();
        // Move away so that the next click is not taken as the second of a double click.
        WinInput::InjectMouseMove(P.x + 40, P.y + 40);
        Pump();
    }
    static void Key(UINT Vk, UINT Modifier = 0)
    {
        // One key at a time: the key state that handlers read is taken when a key is routed.
        if (Modifier)
            WinInput::InjectKey(Modifier, true), Pump();
        WinInput::InjectKey(Vk, true);
        Pump();
        WinInput::InjectKey(Vk, false);
        Pump();
        if (Modifier)
            WinInput::InjectKey(Modifier, false), Pump();
    }
    static void Type(const std::string& Text)
    {
        for (char Ch : Text)
        {
            const UINT Vk = (Ch >= 'a' && Ch <= 'z') ? static_cast<UINT>(Ch - 'a' + 'A') : static_cast<UINT>(Ch);
            Key(Vk);
        }
    }
    // The colour at a client point of a control, as a TColor (0x00BBGGRR).
    static TColor Pixel(TWinControl* Form, TControl* Control, int X, int Y)
    {
        const TPoint Screen = Control->ClientToScreen(TPoint(X, Y));
        const TPoint Origin = Form->ClientToScreen(TPoint(0, 0));
        std::uint32_t Rgb = 0;
        display::WindowPixel(Form->Handle(), Screen.x - Origin.x, Screen.y - Origin.y, Rgb);
        return static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
    }

private:
    testing_support::ScopedTestRoot FRoot;
    std::unique_ptr<TForm> FForm;
};
} // namespace control_tests

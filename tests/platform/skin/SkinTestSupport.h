/*
 * Builds a complete skin without touching any skin file and gives tests a form whose pixels can be
 * read back. MakeSkin paints flat blocks into one picture, writes the form frame and control
 * records that point at those blocks into an ini text, and stores text and picture together.
 * SkinFixture loads that result into a live skin and creates the form. Tests then place controls,
 * show the form, inject mouse input and compare single pixels with the colour constants. The block
 * positions in the painting half and the rectangles in the record half must agree, so change them
 * together.
 */
#pragma once
// A small skin built in memory for the skinned-control tests: one picture with flat colour
// blocks, so that a pixel tells which part of the skin was drawn, and a headless display with a
// form to put controls on.

#include "display/Display.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinCheckRadioControl.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspDataSkinGaugeControl.h"
#include "skin/TspDataSkinLabelControl.h"
#include "skin/TspDataSkinPanelControl.h"
#include "skin/TspDataSkinStdLabelControl.h"
#include "skin/TspDataSkinTrackBarControl.h"
#include "skin/TspSkinData.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TMemIniFile.h"
#include "win/Input.h"
#include "win/WindowPlacement.h"

#include <cstdint>
#include <memory>

namespace skin_tests
{
// Colours of the test skin's blocks (0xAARRGGBB in the picture, 0x00RRGGBB on screen).
constexpr std::uint32_t FrameColor = 0x203040;
constexpr std::uint32_t CaptionColor = 0x405060;
constexpr std::uint32_t ButtonNormal = 0xC0C0C0;
constexpr std::uint32_t ButtonActive = 0x80C0FF;
constexpr std::uint32_t ButtonDown = 0x406080;
constexpr std::uint32_t PausedColor = 0xFF8000;
constexpr std::uint32_t CloseColor = 0xE04040;
constexpr std::uint32_t PanelColor = 0x70A070;
constexpr std::uint32_t UncheckedColor = 0x111111;
constexpr std::uint32_t CheckedColor = 0x22AA22;
constexpr std::uint32_t GaugeBack = 0xDDDDDD;
constexpr std::uint32_t GaugeFill = 0x2255EE;
constexpr std::uint32_t TrackColor = 0x777777;
constexpr std::uint32_t ThumbColor = 0xEE2222;

inline void FillBlock(TspSkinPicture& P, int X, int Y, int W, int H, std::uint32_t Rgb)
{
    // The colour constants carry no alpha, so full opacity is added here; a see-through pixel has
    // to be written with SetPixel directly.
    for (int J = Y; J < Y + H; ++J)
        for (int I = X; I < X + W; ++I)
            P.SetPixel(I, J, 0xFF000000u | Rgb);
}

inline RECT Rc(int X, int Y, int W, int H)
{
    // Right and bottom are exclusive: Rc(70, 0, 12, 12) gives {70, 0, 82, 12}.
    return RECT{X, Y, X + W, Y + H};
}

// The skin text and picture. Tint changes every colour so that a second skin tells itself apart.
inline void MakeSkin(TspCompressedStoredSkin& Stored, std::uint32_t Tint = 0)
{
    TspSkinPicture P(200, 100);
    // Form frame 60 x 40: frame colour with a 20-pixel caption band and a 4-pixel border.
    FillBlock(P, 0, 0, 60, 40, FrameColor ^ Tint);
    // Painted after the frame block because it overwrites part of it, leaving frame colour 4
    // pixels wide at the sides and 2 pixels above the band.
    FillBlock(P, 4, 2, 52, 16, CaptionColor ^ Tint);
    // Close button 12 x 12 in three states.
    for (int S = 0; S < 3; ++S)
        FillBlock(P, 70 + S * 14, 0, 12, 12, CloseColor ^ (S * 0x101010) ^ Tint);
    // Buttons 30 x 20: normal, active, pressed, disabled; and a "paused" picture.
    const std::uint32_t States[] = {ButtonNormal, ButtonActive, ButtonDown, 0x909090};
    // The blocks start at x = 0, 32, 64 and 96, which are the four state rectangles given to the
    // "button" record below.
    for (int S = 0; S < 4; ++S)
        FillBlock(P, S * 32, 50, 30, 20, States[S] ^ Tint);
    FillBlock(P, 130, 50, 30, 20, PausedColor ^ Tint);
    FillBlock(P, 0, 75, 20, 20, PanelColor ^ Tint);
    // A button picture with a see-through middle.
    FillBlock(P, 162, 50, 30, 20, ButtonNormal ^ Tint);
    // Clears x 170 to 183 and y 55 to 64, which is 8 to 21 by 5 to 14 inside the block. This must
    // follow the fill above, which would otherwise paint the hole over.
    for (int J = 55; J < 65; ++J)
        for (int I = 170; I < 184; ++I)
            P.SetPixel(I, J, 0);
    FillBlock(P, 30, 75, 10, 10, UncheckedColor ^ Tint);
    FillBlock(P, 42, 75, 10, 10, CheckedColor ^ Tint);
    FillBlock(P, 60, 75, 20, 10, GaugeBack ^ Tint);
    FillBlock(P, 82, 75, 10, 6, GaugeFill ^ Tint);
    FillBlock(P, 100, 75, 20, 6, TrackColor ^ Tint);
    FillBlock(P, 122, 75, 8, 14, ThumbColor ^ Tint);

    // Collects the frame section and all control records; its text is taken only after both have
    // been written.
    TMemIniFile Ini("");
    TspDataSkinFormFrame Frame("FORMINFO");
    Frame.PictureIndex = 0;
    Frame.SkinRect = Rc(0, 0, 60, 40);
    // Corner points and ClRect count from the top left of SkinRect, not of the picture. The frame
    // hides the difference because its SkinRect starts at 0, 0.
    Frame.LTPoint = POINT{4, 20};
    Frame.RTPoint = POINT{56, 20};
    Frame.LBPoint = POINT{4, 36};
    Frame.RBPoint = POINT{56, 36};
    Frame.ClRect = RECT{4, 20, 56, 36};
    Frame.LeftStretch = Frame.TopStretch = Frame.RightStretch = Frame.BottomStretch = Frame.StretchEffect = true;
    Frame.CaptionRect = RECT{6, 4, 54, 16};
    Frame.FontColor = 0xFFFFFF;
    Frame.CloseButtonRect = Rc(70, 0, 12, 12);
    Frame.ActiveCloseButtonRect = Rc(84, 0, 12, 12);
    Frame.DownCloseButtonRect = Rc(98, 0, 12, 12);
    Frame.MinWidth = 150;
    Frame.MinHeight = 90;
    Frame.SaveToFile(&Ini);

    // Needed only to write the records out: it dies with this function, and what survives is the
    // text and picture in Stored.
    TspSkinData Skin(nullptr);
    auto AddButton = [&](const char* Name, RECT Normal) -> TspDataSkinButtonControl& {
        auto B = std::make_unique<TspDataSkinButtonControl>(Name);
        // Taken before B is moved from. Callers set further fields through it after AddCtrl, so it
        // relies on Skin keeping this same object until WriteCtrls.
        auto& R = *B;
        R.PictureIndex = 0;
        R.SkinRect = Normal;
        R.LTPoint = POINT{3, 3};
        R.RTPoint = POINT{27, 3};
        R.LBPoint = POINT{3, 17};
        R.RBPoint = POINT{27, 17};
        R.ClRect = RECT{3, 3, 27, 17};
        R.LeftStretch = R.TopStretch = R.RightStretch = R.BottomStretch = R.StretchEffect = true;
        Skin.AddCtrl(std::move(B));
        return R;
    };
    // Added first because a test expects this record at index 0.
    auto& Button = AddButton("button", Rc(0, 50, 30, 20));
    Button.ActiveSkinRect = Rc(32, 50, 30, 20);
    Button.DownSkinRect = Rc(64, 50, 30, 20);
    Button.DisabledSkinRect = Rc(96, 50, 30, 20);
    // Has no active or pressed rectangle; a test expects the paused colour even with the pointer
    // over the button.
    AddButton("btnpaused", Rc(130, 50, 30, 20));
    auto HoleButton = std::make_unique<TspDataSkinButtonControl>("btnhole");
    HoleButton->PictureIndex = 0;
    HoleButton->SkinRect = Rc(162, 50, 30, 20);
    Skin.AddCtrl(std::move(HoleButton));
    // A fixed-size picture: no corner points.
    auto Fixed = std::make_unique<TspDataSkinButtonControl>("btnfixed");
    Fixed->PictureIndex = 0;
    Fixed->SkinRect = Rc(130, 50, 30, 20);
    Skin.AddCtrl(std::move(Fixed));
    // Nine-part records with a 2-pixel border.
    auto NinePart = [](TspDataSkinCustomControl& R, RECT Rect) {
        // The size sets the far corners: the 20 x 10 gauge gets RBPoint {18, 8} and ClRect {2, 2,
        // 18, 8}, the same area as its ProgressArea.
        const int W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
        R.PictureIndex = 0;
        R.SkinRect = Rect;
        R.LTPoint = POINT{2, 2};
        R.RTPoint = POINT{W - 2, 2};
        R.LBPoint = POINT{2, H - 2};
        R.RBPoint = POINT{W - 2, H - 2};
        R.ClRect = RECT{2, 2, W - 2, H - 2};
        R.LeftStretch = R.TopStretch = R.RightStretch = R.BottomStretch = R.StretchEffect = true;
    };
    auto Panel = std::make_unique<TspDataSkinPanelControl>("panel");
    NinePart(*Panel, Rc(0, 75, 20, 20));
    Skin.AddCtrl(std::move(Panel));
    auto SkinLabel = std::make_unique<TspDataSkinLabelControl>("label");
    // Shares the panel's block, so label tests compare the background with PanelColor.
    NinePart(*SkinLabel, Rc(0, 75, 20, 20));
    SkinLabel->FontName = "DejaVu Sans";
    SkinLabel->FontHeight = 16;
    // No untinted block is pure black, so a test can find the text by counting 0x000000 pixels.
    SkinLabel->FontColor = 0x000000;
    Skin.AddCtrl(std::move(SkinLabel));
    auto Check = std::make_unique<TspDataSkinCheckRadioControl>("checkbox");
    Check->PictureIndex = 0;
    Check->UnCheckImageRect = Rc(30, 75, 10, 10);
    Check->CheckImageRect = Rc(42, 75, 10, 10);
    Skin.AddCtrl(std::move(Check));
    auto Gauge = std::make_unique<TspDataSkinGaugeControl>("gauge");
    NinePart(*Gauge, Rc(60, 75, 20, 10));
    Gauge->ProgressArea = RECT{2, 2, 18, 8};
    Gauge->ProgressRect = Rc(82, 75, 10, 6);
    Gauge->ProgressStretch = true;
    Skin.AddCtrl(std::move(Gauge));
    auto Track = std::make_unique<TspDataSkinTrackBarControl>("trackbar");
    NinePart(*Track, Rc(100, 75, 20, 6));
    Track->TrackArea = RECT{2, 0, 18, 6};
    Track->ButtonRect = Rc(122, 75, 8, 14);
    Skin.AddCtrl(std::move(Track));
    auto Label = std::make_unique<TspDataSkinStdLabelControl>("stdlabel");
    Label->FontName = "DejaVu Sans";
    Label->FontHeight = 17;
    Label->FontColor = 0x0000FF;
    Skin.AddCtrl(std::move(Label));
    // A record of another kind under a button's name.
    Skin.AddCtrl(std::make_unique<TspDataSkinStdLabelControl>("notabutton"));
    Skin.WriteCtrls(&Ini);
    // The list holds a single picture, which is why every PictureIndex above is 0.
    Stored.SetSkin(Ini.Text(), {P});
}

inline void Pump()
{
    testing_support::PumpApplication();
}

// Colour at a window point, -1 when there is none.
inline long long PixelAt(HWND Window, int X, int Y)
{
    std::uint32_t Rgb = 0;
    if (!display::WindowPixel(Window, X, Y, Rgb))
        return -1;
    // Widening to long long keeps -1 distinct from every 32-bit colour value.
    return Rgb;
}

class SkinFixture
{
public:
    SkinFixture()
    {
        // Comes before the form is created, so that its window belongs to the headless display.
        display::UseHeadless();
        MakeSkin(FStored);
        Skin = std::make_unique<TspSkinData>(nullptr);
        Skin->LoadCompressedStoredSkin(&FStored);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(40, 40, 300, 200);
        Form->SetColor(clWhite);
    }
    ~SkinFixture()
    {
        // Destroys the form, with the controls it owns, while the skin still exists, and lets Pump
        // handle whatever messages that leaves behind.
        Form.reset();
        Pump();
    }
    void Show()
    {
        Form->Show();
        Pump();
    }
    // Colour of a control's client point on screen.
    long long At(TControl* Control, int X, int Y)
    {
        RECT W{};
        // Screen coordinates must be made relative to the window. With the form at 40, 40 and a
        // button at 20, 20, client point 5, 5 is 65, 65 on screen and 25, 25 in the window.
        GetWindowRect(Form->Handle(), &W);
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        return PixelAt(Form->Handle(), P.x - W.left, P.y - W.top);
    }
    static void MoveTo(TControl* Control, int X, int Y)
    {
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        WinInput::InjectMouseMove(P.x, P.y);
        Pump();
    }
    static void Button(bool Down)
    {
        // Carries no position, so call MoveTo first to put the pointer over the control.
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, Down);
        Pump();
    }

    testing_support::ScopedTestRoot Root;
    TspCompressedStoredSkin FStored{nullptr};
    // Declared before Form so that it is destroyed later; a test may also reset it early to see
    // controls outlive their skin.
    std::unique_ptr<TspSkinData> Skin;
    std::unique_ptr<TForm> Form;
};
} // namespace skin_tests

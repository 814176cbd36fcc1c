// Paints the program's two default skins with Cairo and writes them as skin archives:
//   skin_screen.ini  the screen window, control panel and full-screen bar: dark, TV-like;
//   skin_main.ini    every other window: light client on a slate frame.
// Usage: qel_skin_painter <output folder> [<preview folder>]

#include "controls/SkinDataKinds.h"
#include "controls/TKVDBoundlessSliderSkinData.h"
#include "controls/TKVDDiskInfoSkinData.h"
#include "controls/TKVDDiskInfoViewSkinData.h"
#include "controls/TKVDFormShadowSkinData.h"
#include "controls/TKVDMaskSpinSkinData.h"
#include "controls/TKVDMultyTrimSkinData.h"
#include "controls/TKVDStoryBoardSkinData.h"
#include "controls/TKVDThumbnailBrowserData.h"
#include "controls/TQELEnvelopeSkinData.h"
#include "controls/TQELGroupLineSkinData.h"
#include "controls/TQELLineSkinData.h"
#include "controls/TQELScaleSliderSkinData3.h"
#include "controls/TQELSelectionSkinData.h"
#include "controls/TQELTimelineSkinData.h"
#include "gdi/CairoHandles.h"
#include "skin/SkinIniValues.h"
#include "skin/TspCompressedStoredSkin.h"
#include "skin/TspDataSkinBevel.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDataSkinCheckRadioControl.h"
#include "skin/TspDataSkinComboBox.h"
#include "skin/TspDataSkinEditControl.h"
#include "skin/TspDataSkinFormFrame.h"
#include "skin/TspDataSkinGaugeControl.h"
#include "skin/TspDataSkinHint.h"
#include "skin/TspDataSkinListView.h"
#include "skin/TspDataSkinMenuItem.h"
#include "skin/TspDataSkinPanelControl.h"
#include "skin/TspDataSkinPopupWindow.h"
#include "skin/TspDataSkinScrollBarControl.h"
#include "skin/TspDataSkinStdLabelControl.h"
#include "skin/TspDataSkinTabControl.h"
#include "skin/TspDataSkinTrackBarControl.h"
#include "skin/TspDataSkinUpDownControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TMemIniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
struct Rgb
{
    double R, G, B;
};
int Color(Rgb C) // platform colour 0x00BBGGRR
{
    return static_cast<int>(std::lround(C.R * 255)) | static_cast<int>(std::lround(C.G * 255)) << 8 |
           static_cast<int>(std::lround(C.B * 255)) << 16;
}
Rgb Hex(unsigned V)
{
    return Rgb{((V >> 16) & 0xFF) / 255.0, ((V >> 8) & 0xFF) / 255.0, (V & 0xFF) / 255.0};
}

class Sheet
{
public:
    Sheet(int W, int H) : S(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H)), C(cairo_create(S.get())) {}
    cairo_t* operator*() const { return C.get(); }

    TspSkinPicture Picture() const
    {
        cairo_surface_flush(S.get());
        const int W = cairo_image_surface_get_width(S.get()), H = cairo_image_surface_get_height(S.get());
        const int Stride = cairo_image_surface_get_stride(S.get());
        const unsigned char* D = cairo_image_surface_get_data(S.get());
        TspSkinPicture P(W, H);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
            {
                std::uint32_t V;
                std::memcpy(&V, D + Y * Stride + X * 4, 4);
                const unsigned A = V >> 24;
                auto Un = [&](unsigned C) { return A ? std::min(255u, (C * 255 + A / 2) / A) : 0u; };
                P.SetPixel(X, Y, A << 24 | Un((V >> 16) & 0xFF) << 16 | Un((V >> 8) & 0xFF) << 8 | Un(V & 0xFF));
            }
        return P;
    }

private:
    gdi::SurfacePtr S;
    gdi::ContextPtr C;
};

void Path(cairo_t* C, double X, double Y, double W, double H, double R)
{
    cairo_new_sub_path(C);
    cairo_arc(C, X + W - R, Y + R, R, -M_PI / 2, 0);
    cairo_arc(C, X + W - R, Y + H - R, R, 0, M_PI / 2);
    cairo_arc(C, X + R, Y + H - R, R, M_PI / 2, M_PI);
    cairo_arc(C, X + R, Y + R, R, M_PI, 3 * M_PI / 2);
    cairo_close_path(C);
}

// A rounded box with a vertical gradient and a one-pixel border.
void Box(cairo_t* C, double X, double Y, double W, double H, double R, Rgb Top, Rgb Bottom, Rgb Border)
{
    cairo_save(C);
    gdi::PatternPtr G(cairo_pattern_create_linear(0, Y, 0, Y + H));
    cairo_pattern_add_color_stop_rgb(G.get(), 0, Top.R, Top.G, Top.B);
    cairo_pattern_add_color_stop_rgb(G.get(), 1, Bottom.R, Bottom.G, Bottom.B);
    Path(C, X + 0.5, Y + 0.5, W - 1, H - 1, R);
    cairo_set_source(C, G.get());
    cairo_fill_preserve(C);
    cairo_set_source_rgb(C, Border.R, Border.G, Border.B);
    cairo_set_line_width(C, 1);
    cairo_stroke(C);
    cairo_restore(C);
}

void Fill(cairo_t* C, double X, double Y, double W, double H, Rgb Col)
{
    cairo_rectangle(C, X, Y, W, H);
    cairo_set_source_rgb(C, Col.R, Col.G, Col.B);
    cairo_fill(C);
}

// A box on the key colour of a record that is drawn with a transparent colour: without smoothed
// edges, so that every pixel is either the key (left out) or the box, never a mix of both.
void KeyedBox(cairo_t* C, double X, double Y, double W, double H, double R, Rgb Top, Rgb Bottom, Rgb Border, Rgb Key)
{
    Fill(C, X, Y, W, H, Key);
    cairo_save(C);
    cairo_set_antialias(C, CAIRO_ANTIALIAS_NONE);
    Box(C, X, Y, W, H, R, Top, Bottom, Border);
    cairo_restore(C);
}

// The symbol of a button, centred in a box of the given size. Plain draws it all in Col, also the
// parts that have colours of their own (a disabled button's symbol).
void Glyph(cairo_t* C, const std::string& G, double X, double Y, double W, double H, Rgb Col, bool Plain = false)
{
    cairo_save(C);
    cairo_translate(C, X + W / 2, Y + H / 2);
    const double S = std::min(W, H) * 0.32;
    cairo_set_source_rgb(C, Col.R, Col.G, Col.B);
    // A part in a colour of its own.
    auto Colour = [&](double R, double Gr, double B) {
        if (!Plain)
            cairo_set_source_rgb(C, R, Gr, B);
    };
    cairo_set_line_width(C, 1.6);
    cairo_set_line_cap(C, CAIRO_LINE_CAP_ROUND);
    auto Tri = [&](double Dir, double Dx) {
        cairo_move_to(C, Dx - S * 0.7 * Dir, -S);
        cairo_line_to(C, Dx + S * 0.8 * Dir, 0);
        cairo_line_to(C, Dx - S * 0.7 * Dir, S);
        cairo_close_path(C);
        cairo_fill(C);
    };
    auto Speaker = [&] {
        cairo_move_to(C, -S, -S * 0.4);
        cairo_line_to(C, -S * 0.4, -S * 0.4);
        cairo_line_to(C, S * 0.2, -S);
        cairo_line_to(C, S * 0.2, S);
        cairo_line_to(C, -S * 0.4, S * 0.4);
        cairo_line_to(C, -S, S * 0.4);
        cairo_close_path(C);
        cairo_fill(C);
    };
    if (G == "pause")
    {
        cairo_rectangle(C, -S * 0.8, -S, S * 0.55, 2 * S);
        cairo_rectangle(C, S * 0.25, -S, S * 0.55, 2 * S);
        cairo_fill(C);
    }
    else if (G == "play")
        Tri(1, 0);
    else if (G == "paused")
    {
        Colour(1.0, 0.75, 0.25);
        Tri(1, 0);
    }
    else if (G == "stop")
    {
        cairo_rectangle(C, -S * 0.8, -S * 0.8, S * 1.6, S * 1.6);
        cairo_fill(C);
    }
    else if (G == "record")
    {
        Colour(0.9, 0.2, 0.2);
        cairo_arc(C, 0, 0, S * 0.85, 0, 2 * M_PI);
        cairo_fill(C);
    }
    else if (G == "sound")
    {
        // The speaker with its sound waves: the sound is on.
        Speaker();
        cairo_arc(C, S * 0.2, 0, S * 0.7, -0.8, 0.8);
        cairo_stroke(C);
        cairo_arc(C, S * 0.2, 0, S * 1.2, -0.8, 0.8);
        cairo_stroke(C);
    }
    else if (G == "muted")
    {
        // The speaker crossed out: the sound is muted.
        Speaker();
        Colour(0.95, 0.35, 0.3);
        cairo_move_to(C, S * 0.5, -S * 0.5);
        cairo_line_to(C, S * 1.3, S * 0.5);
        cairo_move_to(C, S * 1.3, -S * 0.5);
        cairo_line_to(C, S * 0.5, S * 0.5);
        cairo_stroke(C);
    }
    else if (G == "prev" || G == "next")
    {
        const double D = G == "next" ? 1 : -1;
        Tri(D, -S * 0.3 * D);
        cairo_rectangle(C, D > 0 ? S * 0.6 : -S * 0.85, -S, S * 0.25, 2 * S);
        cairo_fill(C);
    }
    else if (G == "up" || G == "down")
    {
        const double D = G == "down" ? 1 : -1;
        cairo_move_to(C, -S, -S * 0.5 * D);
        cairo_line_to(C, S, -S * 0.5 * D);
        cairo_line_to(C, 0, S * 0.6 * D);
        cairo_close_path(C);
        cairo_fill(C);
    }
    else if (G == "back")
    {
        cairo_arc(C, 0, S * 0.1, S * 0.8, M_PI, 2.4 * M_PI);
        cairo_stroke(C);
        cairo_move_to(C, -S * 1.25, -S * 0.2);
        cairo_line_to(C, -S * 0.35, -S * 0.2);
        cairo_line_to(C, -S * 0.8, S * 0.6);
        cairo_close_path(C);
        cairo_fill(C);
    }
    else if (G == "timeshift" || G == "scheduler")
    {
        cairo_arc(C, 0, 0, S, 0, 2 * M_PI);
        cairo_stroke(C);
        cairo_move_to(C, 0, -S * 0.6);
        cairo_line_to(C, 0, 0);
        cairo_line_to(C, S * 0.5, S * (G == "timeshift" ? 0.3 : -0.3));
        cairo_stroke(C);
    }
    else if (G == "snapshot")
    {
        cairo_rectangle(C, -S, -S * 0.55, 2 * S, S * 1.4);
        cairo_rectangle(C, -S * 0.4, -S * 0.85, S * 0.8, S * 0.3);
        cairo_fill(C);
        cairo_set_source_rgb(C, 0.1, 0.12, 0.16);
        cairo_arc(C, 0, S * 0.15, S * 0.42, 0, 2 * M_PI);
        cairo_fill(C);
    }
    else if (G == "favorites")
    {
        for (int I = 0; I < 10; ++I)
        {
            const double A = -M_PI / 2 + I * M_PI / 5, Rr = I % 2 ? S * 0.45 : S * 1.1;
            (I ? cairo_line_to : cairo_move_to)(C, Rr * std::cos(A), Rr * std::sin(A));
        }
        cairo_close_path(C);
        cairo_fill(C);
    }
    else if (G == "files")
    {
        cairo_move_to(C, -S, -S * 0.7);
        cairo_line_to(C, -S * 0.2, -S * 0.7);
        cairo_line_to(C, 0, -S * 0.4);
        cairo_line_to(C, S, -S * 0.4);
        cairo_line_to(C, S, S * 0.8);
        cairo_line_to(C, -S, S * 0.8);
        cairo_close_path(C);
        cairo_fill(C);
    }
    else if (G == "serfing")
    {
        for (int I = -1; I <= 1; ++I)
        {
            cairo_move_to(C, -S, I * S * 0.6);
            cairo_curve_to(C, -S * 0.4, I * S * 0.6 - S * 0.4, S * 0.4, I * S * 0.6 + S * 0.4, S, I * S * 0.6);
        }
        cairo_stroke(C);
    }
    else if (G == "settings")
    {
        for (int I = 0; I < 8; ++I)
        {
            const double A = I * M_PI / 4;
            cairo_move_to(C, S * 0.6 * std::cos(A), S * 0.6 * std::sin(A));
            cairo_line_to(C, S * 1.05 * std::cos(A), S * 1.05 * std::sin(A));
        }
        cairo_stroke(C);
        cairo_arc(C, 0, 0, S * 0.55, 0, 2 * M_PI);
        cairo_stroke(C);
    }
    else if (G == "fullscreen")
    {
        for (int Sx : {-1, 1})
            for (int Sy : {-1, 1})
            {
                cairo_move_to(C, Sx * S, Sy * S * 0.4);
                cairo_line_to(C, Sx * S, Sy * S);
                cairo_line_to(C, Sx * S * 0.4, Sy * S);
            }
        cairo_stroke(C);
    }
    else if (G == "close")
    {
        cairo_move_to(C, -S * 0.7, -S * 0.7);
        cairo_line_to(C, S * 0.7, S * 0.7);
        cairo_move_to(C, S * 0.7, -S * 0.7);
        cairo_line_to(C, -S * 0.7, S * 0.7);
        cairo_stroke(C);
    }
    else if (G == "minimize")
    {
        cairo_move_to(C, -S * 0.7, S * 0.6);
        cairo_line_to(C, S * 0.7, S * 0.6);
        cairo_stroke(C);
    }
    else if (G == "maximize" || G == "restore")
    {
        cairo_rectangle(C, -S * 0.7, -S * 0.6, S * 1.4, S * 1.3);
        cairo_stroke(C);
        cairo_move_to(C, -S * 0.7, -S * 0.35);
        cairo_line_to(C, S * 0.7, -S * 0.35);
        cairo_stroke(C);
    }
    else if (G == "sysmenu")
    {
        cairo_rectangle(C, -S * 0.8, -S * 0.6, S * 1.6, S * 1.2);
        cairo_fill(C);
    }
    cairo_restore(C);
}

RECT Rc(int X, int Y, int W, int H)
{
    return RECT{X, Y, X + W, Y + H};
}

template <class T>
T& Add(TspSkinData& Skin, const String& Name, int Picture, RECT R)
{
    auto Record = std::make_unique<T>(Name);
    Record->PictureIndex = Picture;
    Record->SkinRect = R;
    T& Ref = *Record;
    Skin.AddCtrl(std::move(Record));
    return Ref;
}

// Corner points and client rectangle of a picture element with equal borders.
template <class T>
void NinePart(T& R, int Border, int Top = -1)
{
    if (Top < 0)
        Top = Border;
    const int W = R.SkinRect.right - R.SkinRect.left, H = R.SkinRect.bottom - R.SkinRect.top;
    R.LTPoint = POINT{Border, Top};
    R.RTPoint = POINT{W - Border, Top};
    R.LBPoint = POINT{Border, H - Border};
    R.RBPoint = POINT{W - Border, H - Border};
    R.ClRect = RECT{Border, Top, W - Border, H - Border};
    R.LeftStretch = R.TopStretch = R.RightStretch = R.BottomStretch = true;
    R.StretchEffect = true;
}

template <class T>
void Font(T& R, int Height, Rgb Col, bool Bold = false)
{
    R.FontName = "DejaVu Sans";
    R.FontHeight = Height;
    R.FontColor = Color(Col);
    if (Bold)
        R.FontStyle << TspFontStyle::Bold;
}

void Save(TspSkinData& Skin, TMemIniFile& Ini, std::vector<TspSkinPicture> Pictures, const String& File,
          const String& Preview)
{
    Skin.WriteCtrls(&Ini);
    TspCompressedStoredSkin Stored(nullptr);
    Stored.SetSkin(Ini.Text(), Pictures);
    Stored.SaveToCompressedFile(File);
    if (!Preview.empty())
        for (size_t I = 0; I < Pictures.size(); ++I)
        {
            const auto Png = Pictures[I].ToPng();
            std::ofstream(Preview + "/" + std::filesystem::path(File).stem().string() + std::to_string(I) + ".png",
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(Png.data()), static_cast<std::streamsize>(Png.size()));
        }
}
} // namespace

namespace
{
const Rgb Ink = Hex(0xE6EDF5), Cyan = Hex(0x5CC8F0), Dim = Hex(0x8C9AAD);

// The screen skin: picture 0 is the control panel's background, picture 1 holds buttons, track
// bars, frame, status icons and the full-screen bar.
// The full-screen bar's name of a panel button: the panel name with "fscr", except the three
// channel buttons, whose bar records the bar names on their own.
String FullScreenButtonName(const char* Name)
{
    static const std::pair<const char*, const char*> Renamed[] = {
        {"btnchannelup", "btnchanelupfscr"},
        {"btnchanneldown", "btnchaneldownfscr"},
        {"btnbackchannel", "btnprevchannelfscr"},
    };
    for (const auto& [Panel, Bar] : Renamed)
        if (String(Name) == Panel)
            return Bar;
    return String(Name) + "fscr";
}

void PaintScreenSkin(const String& File, const String& Preview)
{
    TspSkinData Skin(nullptr);
    TMemIniFile Ini("");

    // Control panel background 454 x 100, as wide as the main window it docks under: brushed dark
    // body, a display window for the texts, a divider at x 313 and the right-hand column beyond.
    const int PanelWidth = 454;
    Sheet Panel(PanelWidth, 100);
    Box(*Panel, 0, 0, PanelWidth, 100, 8, Hex(0x2B323C), Hex(0x12161B), Hex(0x05070A));
    Box(*Panel, 8, 8, 300, 46, 5, Hex(0x07141C), Hex(0x0C222E), Hex(0x2E4A5A));
    cairo_set_source_rgba(*Panel, 1, 1, 1, 0.06);
    cairo_rectangle(*Panel, 9, 9, 298, 20);
    cairo_fill(*Panel);
    Fill(*Panel, 313, 8, 1, 84, Hex(0x3A4350));

    Sheet Sprites(600, 320);
    // Buttons in normal, active (mouse over), pressed and disabled picture side by side: the
    // full-screen bar's 30 x 26 in three columns from x 0, the control panel's own 24 x 20 in two
    // columns from x 380. Each control draws its picture at its own size, whole. The disabled
    // picture is flat and dark with a dim symbol, its colours too, so that a button its action
    // disabled (Play while a time shift runs) does not look pressable.
    const char* Buttons[][2] = {
        {"btnpause", "pause"},         {"btnpaused", "paused"},         {"btnmuteon", "sound"},
        {"btnmuteoff", "muted"},       {"btnrecord", "record"},         {"btnplay", "play"},
        {"btnstop", "stop"},           {"btntimeshift", "timeshift"},   {"btnsnapshot", "snapshot"},
        {"btnfavorites", "favorites"}, {"btnfiles", "files"},           {"btnprevfile", "prev"},
        {"btnnextfile", "next"},       {"btnserfing", "serfing"},       {"btnscheduler", "scheduler"},
        {"btnsettings", "settings"},   {"btnfullscreen", "fullscreen"}, {"btnchannelup", "up"},
        {"btnchanneldown", "down"},    {"btnbackchannel", "back"},      {"btnclose", "close"},
        {"btnminimize", "minimize"},
    };
    const Rgb Tops[] = {Hex(0x3A4350), Hex(0x4A5666), Hex(0x1C2229), Hex(0x1A1F26)};
    const Rgb Bots[] = {Hex(0x222830), Hex(0x2C3440), Hex(0x2A323C), Hex(0x1A1F26)};
    const Rgb Symbols[] = {Ink, Cyan, Ink, Hex(0x4A5360)};
    auto PaintButton = [&](const String& Name, const char* Symbol, int X, int Y, int W, int H) {
        for (int S = 0; S < 4; ++S)
        {
            Box(*Sprites, X + S * W, Y, W, H, 4, Tops[S], Bots[S], Hex(0x0A0D11));
            Glyph(*Sprites, Symbol, X + S * W, Y + (S == 2 ? 1 : 0), W, H, Symbols[S], S == 3);
        }
        auto& B = Add<TspDataSkinButtonControl>(Skin, Name, 1, Rc(X, Y, W, H));
        B.ActiveSkinRect = Rc(X + W, Y, W, H);
        B.DownSkinRect = Rc(X + 2 * W, Y, W, H);
        B.DisabledSkinRect = Rc(X + 3 * W, Y, W, H);
        NinePart(B, 5);
        B.StretchEffect = false;
    };
    for (size_t I = 0; I < std::size(Buttons); ++I)
    {
        const int Column = static_cast<int>(I % 3), Row = static_cast<int>(I / 3);
        PaintButton(FullScreenButtonName(Buttons[I][0]), Buttons[I][1], Column * 126, Row * 28, 30, 26);
        const int PanelColumn = static_cast<int>(I % 2), PanelRow = static_cast<int>(I / 2);
        PaintButton(Buttons[I][0], Buttons[I][1], 380 + PanelColumn * 102, PanelRow * 22, 24, 20);
    }
    // Track bars at y 220: groove, thumb (normal, active, disabled), selection and fade pieces.
    const int TY = 236;
    Box(*Sprites, 0, TY, 120, 8, 3, Hex(0x05080B), Hex(0x1A2129), Hex(0x000000));
    Box(*Sprites, 0, TY + 10, 120, 8, 3, Hex(0x1E7FB0), Hex(0x125A80), Hex(0x0A2A3C));
    // The thumbs are drawn with the record's transparent colour: they stand on it.
    const Rgb Key = Hex(0xFF00FF);
    for (int S = 0; S < 3; ++S)
    {
        const Rgb Top[] = {Hex(0xDDE6EE), Hex(0x8FE0FF), Hex(0x6A737D)};
        KeyedBox(*Sprites, 126 + S * 14, TY - 3, 12, 14, 3, Top[S], Hex(0x7D8894), Hex(0x0A0D11), Key);
    }
    KeyedBox(*Sprites, 170, TY, 8, 10, 2, Hex(0xDDE6EE), Hex(0x7D8894), Hex(0x0A0D11), Key);
    KeyedBox(*Sprites, 180, TY, 8, 10, 2, Hex(0x8FE0FF), Hex(0x4AA8D0), Hex(0x0A0D11), Key);
    Box(*Sprites, 190, TY, 24, 8, 2, Hex(0x4FB6E0), Hex(0x2A86B0), Hex(0x0E3A50));
    Box(*Sprites, 216, TY, 24, 8, 2, Hex(0x364A58), Hex(0x24323C), Hex(0x0E3A50));
    // The volume and play bars: a groove 120 x 14 with room above and below for the thumb, the
    // filled part (the bar's body without fades is drawn with "FadeRect") and the fade ramps
    // ("SelectionRect"), on magenta as the transparent colour.
    const int MY = 302;
    Box(*Sprites, 0, MY + 3, 120, 8, 3, Hex(0x05080B), Hex(0x1A2129), Hex(0x000000));
    Box(*Sprites, 126, MY + 3, 24, 8, 3, Hex(0x5CC8F0), Hex(0x1E7FB0), Hex(0x0A2A3C));
    Box(*Sprites, 152, MY + 3, 24, 8, 3, Hex(0x364A58), Hex(0x24323C), Hex(0x0E3A50));
    for (const char* Name : {"slvolume", "slplay", "slvolumefscr", "slplayfscr"})
    {
        auto& T = Add<TKVDMultyTrimSkinData>(Skin, Name, 1, Rc(0, MY, 120, 14));
        NinePart(T, 4);
        T.ActiveSkinRect = Rc(0, TY + 10, 120, 8);
        T.TrackArea = Rc(4, 3, 112, 8);
        T.ButtonRect = Rc(126, TY - 3, 12, 14);
        T.ActiveButtonRect = Rc(140, TY - 3, 12, 14);
        T.DisableButtonRect = Rc(154, TY - 3, 12, 14);
        T.SmallButtonRect = Rc(170, TY, 8, 10);
        T.ActiveSmallButtonRect = Rc(180, TY, 8, 10);
        T.FadeRect = Rc(126, MY + 3, 24, 8);
        T.SelectionRect = Rc(152, MY + 3, 24, 8);
        for (auto* Cl : {&T.ClSelRect, &T.ClFadeRect})
            *Cl = RECT{3, 2, 21, 6};
        T.LTSelPoint = T.LTFadePoint = POINT{3, 2};
        T.RTSelPoint = T.RTFadePoint = POINT{21, 2};
        T.LBSelPoint = T.LBFadePoint = POINT{3, 6};
        T.RBSelPoint = T.RBFadePoint = POINT{21, 6};
        T.TransparentColor = Color(Key);
        if (String(Name).rfind("slplay", 0) == 0)
            T.YForThumb = 6;
    }
    // Channel status icons, 16 x 16 (the settings window's channel list).
    Sheet& S = Sprites;
    cairo_set_source_rgb(*S, 0.3, 0.85, 0.4);
    cairo_arc(*S, 258, TY + 8, 5.5, 0, 2 * M_PI);
    cairo_fill(*S);
    Glyph(*S, "favorites", 268, TY, 16, 16, Hex(0xF2C14E));
    cairo_set_source_rgb(*S, 0.5, 0.55, 0.6);
    cairo_set_line_width(*S, 1.5);
    cairo_arc(*S, 294, TY + 8, 5, 0, 2 * M_PI);
    cairo_stroke(*S);
    // Main window frame: 60 x 40 with a 20-pixel caption; and the full-screen bar, 100 x 40.
    Box(*S, 0, 256, 60, 40, 6, Hex(0x323A46), Hex(0x161A20), Hex(0x05070A));
    Fill(*S, 4, 276, 52, 16, Hex(0x000000));
    Box(*S, 70, 256, 100, 40, 8, Hex(0x2B323C), Hex(0x101419), Hex(0x4A5666));
    Box(*S, 180, 256, 60, 30, 4, Hex(0x1C232B), Hex(0x1C232B), Hex(0x2C3440));

    Ini.WriteString("AREAS", "timearea", "16,12,110,30");
    Ini.WriteString("AREAS", "rectimearea", "120,12,200,30");
    Ini.WriteString("AREAS", "statearea", "16,36,110,46");
    Ini.WriteString("AREAS", "chnamearea", "120,34,300,50");
    // The capture panel goes at (left, top) of the client area inside the frame; its width is the
    // window's width less right and left, its height the window's height less bottom and top. The
    // frame takes 4 + 4 pixels of the width and 20 + 4 of the height, so these margins leave the
    // picture 4 pixels inside the frame on every side.
    Ini.WriteString("AREAS", "playerwindowarea", "4,4,12,28");
    Ini.WriteString("AREAS", "chpresentarea", "250,236,266,252");
    Ini.WriteString("AREAS", "chaddarea", "268,236,284,252");
    Ini.WriteString("AREAS", "chnotaddarea", "286,236,302,252");
    Ini.WriteString("AREAS", "fscrtimearea", "12,10,100,28");
    Ini.WriteString("AREAS", "stateareafscr", "110,14,200,24");
    Ini.WriteString("AREAS", "chnameareafscr", "210,10,420,28");
    Ini.WriteString("SKINCOLORS", "cBtnFace", std::to_string(Color(Hex(0x1C232B))));
    Ini.WriteString("SKINCOLORS", "cBtnText", std::to_string(Color(Ink)));
    Ini.WriteString("SKINCOLORS", "cBtnShadow", std::to_string(Color(Hex(0x0A0D11))));
    Ini.WriteString("SKINCOLORS", "cBtnHighLight", std::to_string(Color(Hex(0x4A5666))));
    Ini.WriteString("SKINCOLORS", "cWindow", std::to_string(Color(Hex(0x12161B))));
    Ini.WriteString("SKINCOLORS", "cWindowText", std::to_string(Color(Ink)));
    Ini.WriteString("SKINCOLORS", "cHighLight", std::to_string(Color(Hex(0x1E7FB0))));
    Ini.WriteString("SKINCOLORS", "cHighLightText", std::to_string(Color(Hex(0xFFFFFF))));

    // Form frame of the screen window.
    TspDataSkinFormFrame Frame("FORMINFO");
    Frame.PictureIndex = 1;
    Frame.SkinRect = Rc(0, 256, 60, 40);
    NinePart(Frame, 4, 20);
    Frame.CaptionRect = RECT{8, 2, 52, 18};
    Font(Frame, 12, Ink, true);
    // The screen window's compact view goes down to 240 x 180; its normal view keeps its own
    // larger minimum.
    Frame.MinWidth = 240;
    Frame.MinHeight = 180;
    Frame.SaveToFile(&Ini);

    for (const char* Name : {"time", "rectime", "timefscr"})
        Font(Add<TspDataSkinStdLabelControl>(Skin, Name, -1, RECT{}), 16, Cyan, true);
    for (const char* Name : {"statelabel", "statelabelfscr"})
        Font(Add<TspDataSkinStdLabelControl>(Skin, Name, -1, RECT{}), 10, Dim);
    for (const char* Name : {"chnamelabel", "chnamelabelfscr"})
        Font(Add<TspDataSkinStdLabelControl>(Skin, Name, -1, RECT{}), 13, Ink, true);
    auto& Flat = Add<TspDataSkinPanelControl>(Skin, "flatpanel", 1, Rc(180, 256, 60, 30));
    NinePart(Flat, 2);
    Font(Flat, 11, Ink);
    auto& Bar = Add<TspDataSkinPanelControl>(Skin, "fscrpanel", 1, Rc(70, 256, 100, 40));
    NinePart(Bar, 10);
    Font(Bar, 11, Ink);
    Save(Skin, Ini, {Panel.Picture(), Sprites.Picture()}, File, Preview);
}
} // namespace

namespace
{
// Light is the button face (the forms' client areas, and the mark of a list's current row): grey
// enough to stand apart from a list's white.
const Rgb Text = Hex(0x1E2733), Slate = Hex(0x2F3B4C), Light = Hex(0xDEE4EB), Line = Hex(0x9AA6B6),
          Accent = Hex(0x2D7FD3);

// The timeline editor's items at x 290..420, y 0..80 of the form skin's picture: clips
// "QELSelection" (normal, selected, disabled, 24 x 24), lines "QELLine" (time area, head and the
// shaded regions outside the ruler's cursor limits), groups "QELGroupLine" (row and expand boxes,
// closed and open) and the envelope colours "envelope".
void PaintTimelineParts(cairo_t* C, TspSkinData& Skin)
{
    const Rgb ClipTop[] = {Hex(0xCFE3F7), Hex(0xFFD9A8), Hex(0xE4E7EB)};
    const Rgb ClipBottom[] = {Hex(0x9CC4EC), Hex(0xF5B560), Hex(0xD0D5DC)};
    const Rgb ClipBorder[] = {Hex(0x3F7CBF), Hex(0xC77712), Hex(0xA4ADB9)};
    for (int S = 0; S < 3; ++S)
        Box(C, 290 + S * 26, 0, 24, 24, 3, ClipTop[S], ClipBottom[S], ClipBorder[S]);
    auto& Clip = Add<TQELSelectionSkinData>(Skin, "QELSelection", 0, Rc(290, 0, 24, 24));
    Clip.ActivedRect = Rc(316, 0, 24, 24);
    Clip.DisabledRect = Rc(342, 0, 24, 24);
    NinePart(Clip, 4);
    Clip.FadeColor = Color(Hex(0x1F4E85));
    Clip.SelectFadeColor = Color(Hex(0x8A4B00));
    Clip.DisabledFadeColor = Color(Hex(0x8C96A3));

    // Time area (normal, selected, disabled), head (normal, selected / disabled), shaded region.
    const Rgb AreaCol[] = {Hex(0xEEF2F6), Hex(0xDDEBFA), Hex(0xE6E8EB)};
    for (int S = 0; S < 3; ++S)
        Box(C, 290 + S * 26, 26, 24, 24, 0, AreaCol[S], AreaCol[S], Hex(0xC3CBD5));
    Box(C, 368, 0, 24, 24, 0, Hex(0x53657D), Hex(0x3B495C), Hex(0x2A3545));
    Box(C, 394, 0, 24, 24, 0, Hex(0x2D7FD3), Hex(0x1F63AA), Hex(0x174C83));
    Box(C, 368, 26, 24, 24, 0, Hex(0x8893A2), Hex(0x77818F), Hex(0x5E6875));
    Box(C, 394, 26, 24, 24, 0, Hex(0xC9CED5), Hex(0xC9CED5), Hex(0xAEB5BF));
    auto& Line = Add<TQELLineSkinData>(Skin, "QELLine", 0, Rc(290, 26, 24, 24));
    Line.ActivedRect = Rc(316, 26, 24, 24);
    Line.DisabledRect = Rc(342, 26, 24, 24);
    NinePart(Line, 2);
    Line.HeaderRect = Rc(368, 0, 24, 24);
    Line.HeaderSelectedRect = Rc(394, 0, 24, 24);
    Line.HeaderDisabledRect = Rc(368, 26, 24, 24);
    Line.HeaderClientRect = RECT{2, 2, 22, 22};
    Line.LTHPoint = POINT{2, 2};
    Line.RTHPoint = POINT{22, 2};
    Line.LBHPoint = POINT{2, 22};
    Line.RBHPoint = POINT{22, 22};
    Line.LeftLineRect = Line.SelLeftLineRect = Line.DisLeftLineRect = Rc(394, 26, 24, 24);
    Line.RightLineRect = Line.SelRightLineRect = Line.DisRightLineRect = Rc(394, 26, 24, 24);
    Line.LLLTPoint = Line.RLLTPoint = POINT{2, 2};
    Line.LLRBPoint = Line.RLRBPoint = POINT{22, 22};
    Line.TopSelectionOffset = 3;
    Line.BottomSelectionOffset = 3;

    // Group row (normal, highlighted, disabled) and expand boxes 11 x 11: closed (plus) and open
    // (minus), each normal, highlighted and disabled.
    const Rgb RowCol[] = {Hex(0xDCE3EC), Hex(0xC6DCF5), Hex(0xE6E8EB)};
    for (int S = 0; S < 3; ++S)
        Box(C, 290 + S * 26, 52, 24, 20, 2, Hex(0xFFFFFF), RowCol[S], Hex(0x9AA6B6));
    const Rgb BoxCol[] = {Hex(0x5A6E88), Hex(0x2D7FD3), Hex(0xAAB3BF)};
    for (int Open = 0; Open < 2; ++Open)
        for (int S = 0; S < 3; ++S)
        {
            const int X = 368 + S * 13, Y = 52 + Open * 13;
            Box(C, X, Y, 11, 11, 2, Hex(0xFFFFFF), Hex(0xE8ECF1), BoxCol[S]);
            Fill(C, X + 3, Y + 5, 5, 1, BoxCol[S]);
            if (!Open)
                Fill(C, X + 5, Y + 3, 1, 5, BoxCol[S]);
        }
    auto& Group = Add<TQELGroupLineSkinData>(Skin, "QELGroupLine", 0, Rc(290, 52, 24, 20));
    Group.ActivedRect = Rc(316, 52, 24, 20);
    Group.DisabledRect = Rc(342, 52, 24, 20);
    NinePart(Group, 3);
    Group.HeaderRect = Rc(368, 52, 11, 11);
    Group.HeaderSelectedRect = Rc(381, 52, 11, 11);
    Group.HeaderDisabledRect = Rc(394, 52, 11, 11);
    Group.OpenHeaderRect = Rc(368, 65, 11, 11);
    Group.OpenHeaderSelectedRect = Rc(381, 65, 11, 11);
    Group.OpenHeaderDisabledRect = Rc(394, 65, 11, 11);

    auto& Envelope = Add<TQELEnvelopeSkinData>(Skin, "envelope", -1, RECT{});
    Envelope.LineColor = Color(Hex(0x1B8A3A));
    Envelope.PointColor = Color(Hex(0x1B8A3A));
    Envelope.SelectedLineColor = Color(Hex(0xD9342B));
    Envelope.SelectedPointColor = Color(Hex(0xB0201A));
    Envelope.DisabledLineColor = Color(Hex(0x9AA6B6));
    Envelope.DisabledPointColor = Color(Hex(0x9AA6B6));
}

// The timeline control and its ruler at x 300..420, y 320..400 of the form skin's picture: the ruler
// "QELScaleSlider3" (scale 120 x 28, the three areas, the critical line, thumbs, moving cursors and
// markers on the key colour magenta), the timeline "QELTimeline" (container background and the
// colours of its cursor, guide lines, markers and move frame) and the head buttons
// "timeline_button" on the push button's pictures.
void PaintTimelineControls(cairo_t* C, TspSkinData& Skin)
{
    const Rgb Key = Hex(0xFF00FF);
    Box(C, 300, 320, 120, 28, 2, Hex(0xFBFCFE), Hex(0xDCE3EC), Line);
    auto& Ruler = Add<TQELScaleSliderSkinData3>(Skin, "QELScaleSlider3", 0, Rc(300, 320, 120, 28));
    NinePart(Ruler, 3);
    const Rgb AreaCol[] = {Hex(0xF2D16B), Hex(0x7CC47F), Hex(0xE0605A)};
    RECT* AreaRect[] = {&Ruler.SelectAreaRect, &Ruler.BigSelectAreaRect, &Ruler.CriticalSelectAreaRect};
    RECT* AreaClient[] = {&Ruler.ClSARect, &Ruler.ClBSRect, &Ruler.ClCSRect};
    POINT* Corners[][4] = {{&Ruler.LTSAPoint, &Ruler.RTSAPoint, &Ruler.LBSAPoint, &Ruler.RBSAPoint},
                           {&Ruler.LTBSPoint, &Ruler.RTBSPoint, &Ruler.LBBSPoint, &Ruler.RBBSPoint},
                           {&Ruler.LTCSPoint, &Ruler.RTCSPoint, &Ruler.LBCSPoint, &Ruler.RBCSPoint}};
    for (int A = 0; A < 3; ++A)
    {
        Box(C, 300 + A * 14, 350, 12, 10, 2, AreaCol[A], AreaCol[A], AreaCol[A]);
        *AreaRect[A] = Rc(300 + A * 14, 350, 12, 10);
        *AreaClient[A] = RECT{2, 2, 10, 8};
        *Corners[A][0] = POINT{2, 2};
        *Corners[A][1] = POINT{10, 2};
        *Corners[A][2] = POINT{2, 8};
        *Corners[A][3] = POINT{10, 8};
    }
    Fill(C, 342, 350, 3, 28, Hex(0xD9342B));
    Ruler.CriticalLabelRect = Rc(342, 350, 3, 28);
    // Thumb and moving cursor, full height and small, and the three markers, on the key colour.
    Fill(C, 348, 350, 72, 28, Key);
    Box(C, 348, 350, 9, 28, 2, Hex(0x5CA8F0), Hex(0x2D7FD3), Hex(0x174C83));
    Ruler.CursorRect = Rc(348, 350, 9, 28);
    Box(C, 359, 350, 9, 9, 2, Hex(0x5CA8F0), Hex(0x2D7FD3), Hex(0x174C83));
    Ruler.SmallCursorRect = Rc(359, 350, 9, 9);
    Ruler.YForSmallCursor = 6;
    Box(C, 370, 350, 9, 28, 2, Hex(0x8FD39A), Hex(0x1B8A3A), Hex(0x126028));
    Ruler.MoveCursorRect = Rc(370, 350, 9, 28);
    Box(C, 381, 350, 9, 9, 2, Hex(0x8FD39A), Hex(0x1B8A3A), Hex(0x126028));
    Ruler.SmallMoveCursorRect = Rc(381, 350, 9, 9);
    Ruler.YForMoveCursor = 6;
    const Rgb MarkerCol[] = {Hex(0x1B8A3A), Hex(0xD9342B), Hex(0x2D7FD3)};
    RECT* MarkerRect[] = {&Ruler.MarkerRect, &Ruler.ActivedMarkerRect, &Ruler.FixedMarkerRect};
    for (int M = 0; M < 3; ++M)
    {
        const int MX = M < 2 ? 392 + M * 11 : 392, MY = M < 2 ? 350 : 362;
        Box(C, MX, MY, 9, 9, 4, MarkerCol[M], MarkerCol[M], MarkerCol[M]);
        *MarkerRect[M] = Rc(MX, MY, 9, 9);
    }
    Ruler.YForMarker = 5;
    Ruler.TransparentColor = Color(Key);

    Box(C, 300, 380, 40, 20, 0, Hex(0xE4E9F0), Hex(0xD3DAE4), Hex(0xC3CBD5));
    auto& Timeline = Add<TQELTimelineSkinData>(Skin, "QELTimeline", 0, Rc(300, 380, 40, 20));
    NinePart(Timeline, 2);
    Timeline.CursorColor = Color(Hex(0xD9342B));
    Timeline.MoveCursorColor = Color(Hex(0x1B8A3A));
    Timeline.FullLineColor = Color(Accent);
    Timeline.MarkerColor = Color(Hex(0x1B8A3A));
    Timeline.ActivedMarkerColor = Color(Hex(0xD9342B));
    Timeline.FixedMarkerColor = Color(Hex(0x2D7FD3));
    Timeline.MoveRectColor = Color(Hex(0x5A6E88));

    auto& Button = Add<TspDataSkinButtonControl>(Skin, "timeline_button", 0, Rc(0, 104, 80, 24));
    Button.ActiveSkinRect = Rc(82, 104, 80, 24);
    Button.DownSkinRect = Rc(164, 104, 80, 24);
    Button.DisabledSkinRect = Rc(246, 104, 80, 24);
    NinePart(Button, 5);
    Font(Button, 12, Text);
}

// The additional controls' records in the form skin, under the names the controls look for, drawn
// in the band below the other elements (y 324 on): the time spin edit on the edit's pictures, the
// disk gauge's free and used discs, the disk bar's three pieces per segment and legend pictures,
// the boundless slider's track and thumb, and the thumbnail browser's cells.
void PaintExtraControls(TspSkinData& Skin, cairo_t* C)
{
    auto& Spin = Add<TKVDMaskSpinSkinData>(Skin, "KVDMaskSpin", 0, Rc(0, 132, 60, 22));
    Spin.ActiveSkinRect = Rc(62, 132, 60, 22);
    NinePart(Spin, 3);
    Font(Spin, 12, Text);
    Spin.DisabledFontColor = Color(Line);
    Spin.SkinUpDownName = "vupdown";
    Spin.SkinButtonName = "resizebutton";

    // Gauge 64 x 64: a green disc (free) and the same disc in orange (used) on the client colour.
    const Rgb Free = Hex(0x4CAF50), Used = Hex(0xE8703A), Remaining = Hex(0x2D7FD3);
    for (int I = 0; I < 2; ++I)
    {
        const Rgb Disc = I ? Used : Free;
        Fill(C, I * 66, 324, 64, 64, Light);
        cairo_arc(C, I * 66 + 32, 356, 30, 0, 2 * M_PI);
        cairo_set_source_rgb(C, Disc.R, Disc.G, Disc.B);
        cairo_fill_preserve(C);
        cairo_set_source_rgb(C, Line.R, Line.G, Line.B);
        cairo_set_line_width(C, 1);
        cairo_stroke(C);
    }
    auto& View = Add<TKVDDiskInfoViewSkinData>(Skin, "KVDDiskInfoView", 0, RECT{});
    View.FreeRect = Rc(0, 324, 64, 64);
    View.UsedRect = Rc(66, 324, 64, 64);

    // Disk bar 16 high: per segment a rounded left cap 6 wide, a middle 8 wide, a right cap 6 wide
    // (the caps are cut from one rounded box of 20); the legend pictures 12 x 12 below.
    const Rgb Segments[] = {Used, Free, Remaining};
    auto& Disk = Add<TKVDDiskInfoSkinData>(Skin, "KVDDiscInfo", 0, Rc(140, 324, 20, 16));
    RECT* Pieces[][4] = {{&Disk.UsedLRect, &Disk.UsedMRect, &Disk.UsedRRect, &Disk.LegendUsedRect},
                         {&Disk.FreeLRect, &Disk.FreeMRect, &Disk.FreeRRect, &Disk.LegendFreeRect},
                         {&Disk.RemainingLRect, &Disk.RemainingMRect, &Disk.RemainingRRect, &Disk.LegendRemainingRect}};
    for (int S = 0; S < 3; ++S)
    {
        const int X = 140 + S * 22;
        const Rgb& Col = Segments[S];
        Box(C, X, 324, 20, 16, 5, Col, Col, Line);
        *Pieces[S][0] = Rc(X, 324, 6, 16);
        *Pieces[S][1] = Rc(X + 6, 324, 8, 16);
        *Pieces[S][2] = Rc(X + 14, 324, 6, 16);
        Box(C, X, 344, 12, 12, 2, Col, Col, Line);
        *Pieces[S][3] = Rc(X, 344, 12, 12);
    }
    Disk.FontName = "DejaVu Sans";
    Disk.FontHeight = 11;
    Disk.FontColor = Color(Text);

    // Boundless slider: a sunken track 60 x 18 with a progress area inset by 3, and a blue thumb
    // 24 x 12 whose rounded ends keep their size.
    Box(C, 210, 324, 60, 18, 4, Hex(0xDDE3EA), Hex(0xFFFFFF), Line);
    Box(C, 274, 327, 24, 12, 4, Hex(0x5CA8F0), Hex(0x2D7FD3), Hex(0x1E5E9E));
    auto& Slider = Add<TKVDBoundlessSliderSkinData>(Skin, "KVDBoundlessSlider", 0, Rc(210, 324, 60, 18));
    NinePart(Slider, 4);
    Slider.ProgressArea = RECT{3, 3, 57, 15};
    Slider.ThumbRect = Rc(274, 327, 24, 12);
    Slider.ThumbLT = POINT{5, 0};
    Slider.ThumbRB = POINT{19, 12};

    // Thumbnail browser cells: per view group (PT picture above, PL picture left, PWI picture
    // alone) a picture part and a text part in three states, each a 12 x 12 box whose 3-pixel
    // (picture) or 2-pixel (text) margins stay, in a row at y 362; the grid's frame 20 x 20 below it.
    const Rgb CellFace[] = {Hex(0xFFFFFF), Hex(0xEAF3FD), Hex(0xC6DCF5)}; // normal, active, selected
    const Rgb CellBorder[] = {Hex(0xD0D6DE), Accent, Hex(0x1E5E9E)};
    auto& Cells = Add<TKVDThumbnailBrowserData>(Skin, "KVDThumbnailItems", 0, Rc(140, 380, 20, 20));
    Box(C, 140, 380, 20, 20, 3, Light, Light, Line);
    NinePart(Cells, 3);
    auto CellBox = [&](int Slot, int State, int Margin, RECT& R, POINT& LT, POINT& RB) {
        const int X = 140 + Slot * 13;
        Box(C, X, 362, 12, 12, 2, CellFace[State], CellFace[State], CellBorder[State]);
        R = Rc(X, 362, 12, 12);
        LT = POINT{Margin, Margin};
        RB = POINT{12 - Margin, 12 - Margin};
    };
    // Slots in the order normal, selected, active per part, as the record names them.
    const int States[] = {0, 2, 1};
    int Slot = 0;
    CellBox(Slot++, States[0], 3, Cells.PTItemRect, Cells.PTLTIPoint, Cells.PTRBIPoint);
    CellBox(Slot++, States[1], 3, Cells.PTSelectItemRect, Cells.PTLTSIPoint, Cells.PTRBSIPoint);
    CellBox(Slot++, States[2], 3, Cells.PTActiveItemRect, Cells.PTLTSAPoint, Cells.PTRBSAPoint);
    CellBox(Slot++, States[0], 2, Cells.PTTextRect, Cells.PTLTTPoint, Cells.PTRBTPoint);
    CellBox(Slot++, States[1], 2, Cells.PTSelectTextRect, Cells.PTLTSTPoint, Cells.PTRBSTPoint);
    CellBox(Slot++, States[2], 2, Cells.PTActiveTextRect, Cells.PTLTATPoint, Cells.PTRBATPoint);
    CellBox(Slot++, States[0], 3, Cells.PLItemRect, Cells.PLLTIPoint, Cells.PLRBIPoint);
    CellBox(Slot++, States[1], 3, Cells.PLSelectItemRect, Cells.PLLTSIPoint, Cells.PLRBSIPoint);
    CellBox(Slot++, States[2], 3, Cells.PLActiveItemRect, Cells.PLLTSAPoint, Cells.PLRBSAPoint);
    CellBox(Slot++, States[0], 2, Cells.PLTextRect, Cells.PLLTTPoint, Cells.PLRBTPoint);
    CellBox(Slot++, States[1], 2, Cells.PLSelectTextRect, Cells.PLLTSTPoint, Cells.PLRBSTPoint);
    CellBox(Slot++, States[2], 2, Cells.PLActiveTextRect, Cells.PLLTATPoint, Cells.PLRBATPoint);
    CellBox(Slot++, States[0], 3, Cells.PWIItemRect, Cells.PWILTIPoint, Cells.PWIRBIPoint);
    CellBox(Slot++, States[1], 3, Cells.PWISelectItemRect, Cells.PWILTSIPoint, Cells.PWIRBSIPoint);
    CellBox(Slot++, States[2], 3, Cells.PWIActiveItemRect, Cells.PWILTSAPoint, Cells.PWIRBSAPoint);
    Cells.PTFontName = Cells.PLFontName = Cells.PLFontName1 = "DejaVu Sans";
    Cells.PTFontHeight = 11;
    Cells.PTFontColor = Color(Text);
    Cells.PLFontHeight = 12;
    Cells.PLFontStyle << TspFontStyle::Bold;
    Cells.PLFontColor = Color(Text);
    Cells.PLFontHeight1 = 10;
    Cells.PLFontColor1 = Color(Hex(0x4A5668));
    Cells.FirstTextInterval = 2;
    Cells.SecondTextInterval = 2;
    // The big scroll buttons of a strip are push buttons.
    Cells.LeftButtonSkinDataName = Cells.RightButtonSkinDataName = "button";
}

// The storyboard's record "StoryBoard" in the band at y 404: its background (a light box with a
// two-pixel border), frames 24 x 24 and transitions 16 x 16 in the four looks (normal, under the
// mouse, selected, disabled), captions 24 x 12 in the same looks and the empty transition 12 x 12
// on magenta, the record's transparent colour.
void PaintStoryBoard(TspSkinData& Skin, cairo_t* C)
{
    Box(C, 290, 404, 24, 24, 3, Hex(0xF4F6F9), Hex(0xE3E8EE), Line);
    auto& Board = Add<TKVDStoryBoardSkinData>(Skin, "StoryBoard", 0, Rc(290, 404, 24, 24));
    NinePart(Board, 2);
    const Rgb Border[] = {Hex(0x8A96A6), Hex(0x2D7FD3), Hex(0xE8703A), Hex(0xC3CBD5)};
    const Rgb Inside[] = {Hex(0xFFFFFF), Hex(0xEAF3FD), Hex(0xFFF1E6), Hex(0xEEF0F3)};
    RECT* Frames[] = {&Board.FrameRect, &Board.ActFrameRect, &Board.SelFrameRect, &Board.DisFrameRect};
    POINT* FrameLT[] = {&Board.FrameLTPoint, &Board.ActFrameLTPoint, &Board.SelFrameLTPoint, &Board.DisFrameLTPoint};
    POINT* FrameRB[] = {&Board.FrameRBPoint, &Board.ActFrameRBPoint, &Board.SelFrameRBPoint, &Board.DisFrameRBPoint};
    RECT* Trans[] = {&Board.TransRect, &Board.ActTransRect, &Board.SelTransRect, &Board.DisTransRect};
    POINT* TransLT[] = {&Board.TransLTPoint, &Board.ActTransLTPoint, &Board.SelTransLTPoint, &Board.DisTransLTPoint};
    POINT* TransRB[] = {&Board.TransRBPoint, &Board.ActTransRBPoint, &Board.SelTransRBPoint, &Board.DisTransRBPoint};
    RECT* Captions[] = {&Board.CaptionRect, &Board.ActCaptionRect, &Board.SelCaptionRect, &Board.DisCaptionRect};
    POINT* CaptionLT[] = {&Board.CaptionLTPoint, &Board.ActCaptionLTPoint, &Board.SelCaptionLTPoint,
                          &Board.DisCaptionLTPoint};
    POINT* CaptionRB[] = {&Board.CaptionRBPoint, &Board.ActCaptionRBPoint, &Board.SelCaptionRBPoint,
                          &Board.DisCaptionRBPoint};
    for (int K = 0; K < 4; ++K)
    {
        Box(C, K * 26, 404, 24, 24, 2, Border[K], Border[K], Border[K]);
        Fill(C, K * 26 + 3, 407, 18, 18, Inside[K]);
        *Frames[K] = Rc(K * 26, 404, 24, 24);
        *FrameLT[K] = POINT{3, 3};
        *FrameRB[K] = POINT{21, 21};
        Box(C, 106 + K * 18, 404, 16, 16, 2, Border[K], Border[K], Border[K]);
        Fill(C, 106 + K * 18 + 2, 406, 12, 12, Inside[K]);
        *Trans[K] = Rc(106 + K * 18, 404, 16, 16);
        *TransLT[K] = POINT{2, 2};
        *TransRB[K] = POINT{14, 14};
        Box(C, 180 + K * 26, 404, 24, 12, 3, Inside[K], Inside[K], Border[K]);
        *Captions[K] = Rc(180 + K * 26, 404, 24, 12);
        *CaptionLT[K] = POINT{3, 0};
        *CaptionRB[K] = POINT{21, 12};
    }
    Fill(C, 180, 420, 12, 12, Hex(0xFF00FF));
    cairo_set_source_rgb(C, Line.R, Line.G, Line.B);
    cairo_set_line_width(C, 1.5);
    cairo_move_to(C, 182, 426);
    cairo_line_to(C, 190, 426);
    cairo_stroke(C);
    Board.EmptyTransImage = Rc(180, 420, 12, 12);
    Board.TransparentColor = Color(Hex(0xFF00FF));
    Board.TextFontName = "DejaVu Sans";
    Board.TextFontHeight = 11;
    Board.TextFontColor = Color(Text);
    Board.CaptionFontName = "DejaVu Sans";
    Board.CaptionFontHeight = 11;
    Board.CaptionFontColor = Color(Text);
}

// The form skin: one picture with the frame, caption buttons and every control element.
void PaintFormSkin(const String& File, const String& Preview)
{
    TspSkinData Skin(nullptr);
    TMemIniFile Ini("");
    Sheet P(420, 440);
    cairo_t* C = *P;

    // Frame 100 x 64: a slate caption of 26 pixels and a 4-pixel border around a light client.
    Box(C, 0, 0, 100, 64, 6, Hex(0x44546B), Hex(0x2A3545), Hex(0x1A222D));
    Fill(C, 4, 26, 92, 34, Light);
    Fill(C, 110, 0, 100, 64, Hex(0x6B7686)); // inactive frame
    Box(C, 110, 0, 100, 64, 6, Hex(0x7C8797), Hex(0x5E6979), Hex(0x4A5463));
    Fill(C, 114, 26, 92, 34, Light);
    // Caption buttons 20 x 18: close, maximize, restore, minimize, system menu; three states.
    const char* Caption[] = {"close", "maximize", "restore", "minimize", "sysmenu"};
    for (int I = 0; I < 5; ++I)
        for (int S = 0; S < 3; ++S)
        {
            const int X = 220 + S * 22, Y = I * 20;
            const Rgb Top = S == 0 ? Hex(0x3E4D62) : I == 0 ? Hex(0xD9534F) : Hex(0x5A6F8C);
            Box(C, X, Y, 20, 18, 3, Top, S == 2 ? Top : Hex(0x2C3848), Hex(0x1A222D));
            Glyph(C, Caption[I], X, Y, 20, 18, Hex(0xFFFFFF));
        }
    TspDataSkinFormFrame Frame("FORMINFO");
    Frame.PictureIndex = 0;
    Frame.SkinRect = Rc(0, 0, 100, 64);
    Frame.InActiveSkinRect = Rc(110, 0, 100, 64);
    NinePart(Frame, 4, 26);
    Frame.CaptionRect = RECT{10, 4, 90, 22};
    Font(Frame, 13, Hex(0xFFFFFF), true);
    Frame.InActiveFontColor = Color(Hex(0xD8DEE6));
    RECT* Rects[][3] = {{&Frame.CloseButtonRect, &Frame.ActiveCloseButtonRect, &Frame.DownCloseButtonRect},
                        {&Frame.MaxButtonRect, &Frame.ActiveMaxButtonRect, &Frame.DownMaxButtonRect},
                        {&Frame.RestoreButtonRect, &Frame.ActiveRestoreButtonRect, &Frame.DownRestoreButtonRect},
                        {&Frame.MinButtonRect, &Frame.ActiveMinButtonRect, &Frame.DownMinButtonRect},
                        {&Frame.SysMenuButtonRect, &Frame.ActiveSysMenuButtonRect, &Frame.DownSysMenuButtonRect}};
    for (int I = 0; I < 5; ++I)
        for (int S = 0; S < 3; ++S)
            *Rects[I][S] = Rc(220 + S * 22, I * 20, 20, 18);
    Frame.ButtonsOffset = 4;
    Frame.SaveToFile(&Ini);

    // Push buttons 80 x 24: normal, active, pressed, disabled.
    const Rgb BTop[] = {Hex(0xFFFFFF), Hex(0xEAF3FD), Hex(0xC9D6E6), Hex(0xF0F2F5)};
    const Rgb BBot[] = {Hex(0xDCE2EA), Hex(0xC6DCF5), Hex(0xDCE4EE), Hex(0xE6E9ED)};
    const Rgb BBorder[] = {Line, Accent, Hex(0x5A6E88), Hex(0xC4CBD4)};
    for (int S = 0; S < 4; ++S)
        Box(C, S * 82, 104, 80, 24, 4, BTop[S], BBot[S], BBorder[S]);
    for (const char* Name : {"button", "resizebutton"})
    {
        auto& B = Add<TspDataSkinButtonControl>(Skin, Name, 0, Rc(0, 104, 80, 24));
        B.ActiveSkinRect = Rc(82, 104, 80, 24);
        B.DownSkinRect = Rc(164, 104, 80, 24);
        B.DisabledSkinRect = Rc(246, 104, 80, 24);
        NinePart(B, 5);
        Font(B, 12, Text);
        B.ActiveFontColor = Color(Hex(0x0B4F96));
        B.DownFontColor = Color(Text);
    }
    // Edit 60 x 22 (normal, focused) and the combo box 90 x 22 with its drop-down button.
    Box(C, 0, 132, 60, 22, 3, Hex(0xFFFFFF), Hex(0xFFFFFF), Line);
    Box(C, 62, 132, 60, 22, 3, Hex(0xFFFFFF), Hex(0xFFFFFF), Accent);
    for (int S = 0; S < 2; ++S)
    {
        Box(C, 130 + S * 92, 132, 90, 22, 3, Hex(0xFFFFFF), Hex(0xFFFFFF), S ? Accent : Line);
        Box(C, 130 + S * 92 + 70, 134, 18, 18, 2, BTop[S], BBot[S], BBorder[S]);
        Glyph(C, "down", 130 + S * 92 + 70, 134, 18, 18, Text);
    }
    Box(C, 314, 134, 18, 18, 2, BTop[2], BBot[2], BBorder[2]);
    Glyph(C, "down", 314, 135, 18, 18, Text);
    for (const char* Name : {"edit", "maskedit", "spinedit"})
    {
        auto& E = Add<TspDataSkinEditControl>(Skin, Name, 0, Rc(0, 132, 60, 22));
        E.ActiveSkinRect = Rc(62, 132, 60, 22);
        NinePart(E, 3);
        Font(E, 12, Text);
        E.DisabledFontColor = Color(Line);
    }
    auto& Combo = Add<TspDataSkinComboBox>(Skin, "combobox", 0, Rc(130, 132, 90, 22));
    Combo.ActiveSkinRect = Rc(222, 132, 90, 22);
    NinePart(Combo, 3);
    Combo.ClRect = RECT{3, 3, 68, 19};
    Combo.RTPoint = POINT{68, 3};
    Combo.RBPoint = POINT{68, 19};
    Combo.ButtonRect = Rc(200, 134, 18, 18);
    Combo.ActiveButtonRect = Rc(292, 134, 18, 18);
    Combo.DownButtonRect = Rc(314, 134, 18, 18);
    Font(Combo, 12, Text);
    Combo.FocusFontColor = Color(Hex(0xFFFFFF));
    // Check and radio boxes 14 x 14: unchecked/checked, normal, active, disabled.
    for (int S = 0; S < 3; ++S)
        for (int K = 0; K < 2; ++K)
        {
            const int X = (S * 2 + K) * 16, Y = 158;
            const Rgb Border = S == 1 ? Accent : S == 2 ? Hex(0xC4CBD4) : Line;
            Box(C, X, Y, 14, 14, 2, Hex(0xFFFFFF), Hex(0xE8ECF1), Border);
            Box(C, 100 + X, Y, 14, 14, 7, Hex(0xFFFFFF), Hex(0xE8ECF1), Border);
            if (K)
            {
                const Rgb M = S == 2 ? Hex(0xAAB3BF) : Accent;
                cairo_set_source_rgb(C, M.R, M.G, M.B);
                cairo_set_line_width(C, 2);
                cairo_move_to(C, X + 3, Y + 7);
                cairo_line_to(C, X + 6, Y + 10);
                cairo_line_to(C, X + 11, Y + 4);
                cairo_stroke(C);
                cairo_arc(C, 100 + X + 7, Y + 7, 3, 0, 2 * M_PI);
                cairo_fill(C);
            }
        }
    for (int Kind = 0; Kind < 2; ++Kind)
    {
        auto& B = Add<TspDataSkinCheckRadioControl>(Skin, Kind ? "radiobox" : "checkbox", -1, RECT{});
        const int X0 = Kind * 100;
        B.PictureIndex = 0;
        B.UnCheckImageRect = Rc(X0, 158, 14, 14);
        B.CheckImageRect = Rc(X0 + 16, 158, 14, 14);
        B.ActiveUnCheckImageRect = Rc(X0 + 32, 158, 14, 14);
        B.ActiveCheckImageRect = Rc(X0 + 48, 158, 14, 14);
        B.UnEnabledUnCheckImageRect = Rc(X0 + 64, 158, 14, 14);
        B.UnEnabledCheckImageRect = Rc(X0 + 80, 158, 14, 14);
        Font(B, 12, Text);
    }
    // Scroll bars: track 16 x 48, arrows and thumb 16 x 16 in three states.
    for (int V = 0; V < 2; ++V)
    {
        const int X0 = V ? 0 : 200, Y0 = 176;
        Box(C, X0, Y0, V ? 16 : 48, V ? 48 : 16, 3, Hex(0xE9EDF2), Hex(0xE9EDF2), Hex(0xD0D6DE));
        auto& SB = Add<TspDataSkinScrollBarControl>(Skin, V ? "vscrollbar" : "hscrollbar", 0,
                                                    Rc(X0, Y0, V ? 16 : 48, V ? 48 : 16));
        NinePart(SB, 3);
        RECT* Parts[][3] = {{&SB.UpButtonRect, &SB.ActiveUpButtonRect, &SB.DownUpButtonRect},
                            {&SB.DownButtonRect, &SB.ActiveDownButtonRect, &SB.DownDownButtonRect},
                            {&SB.ThumbRect, &SB.ActiveThumbRect, &SB.DownThumbRect}};
        const char* Glyphs[] = {V ? "up" : "prev", V ? "down" : "next", ""};
        for (int Part = 0; Part < 3; ++Part)
            for (int S = 0; S < 3; ++S)
            {
                const int X = X0 + 20 + S * 18 + (V ? 0 : 50), Y = Y0 + Part * 18 - (V ? 0 : 0);
                Box(C, X, Y, 16, 16, 3, BTop[S], BBot[S], BBorder[S]);
                Glyph(C, Glyphs[Part], X, Y, 16, 16, Hex(0x4A5668));
                *Parts[Part][S] = Rc(X, Y, 16, 16);
            }
        SB.ThumbOffset1 = SB.ThumbOffset2 = 4;
    }
    // Gauge and track bar.
    Box(C, 0, 232, 100, 16, 3, Hex(0xEEF1F5), Hex(0xFFFFFF), Line);
    Box(C, 0, 250, 100, 16, 3, Hex(0x5CA8F0), Hex(0x2D7FD3), Hex(0x1E5E9E));
    auto& G = Add<TspDataSkinGaugeControl>(Skin, "gauge", 0, Rc(0, 232, 100, 16));
    NinePart(G, 3);
    G.ProgressArea = RECT{2, 2, 98, 14};
    G.ProgressRect = Rc(3, 252, 94, 12);
    G.ProgressStretch = true;
    Font(G, 10, Text);
    Box(C, 110, 236, 100, 8, 3, Hex(0xC9D1DB), Hex(0xE9EDF2), Line);
    for (int S = 0; S < 3; ++S)
        Box(C, 216 + S * 14, 232, 12, 18, 3, BTop[S], BBot[S], BBorder[S]);
    auto& T = Add<TspDataSkinTrackBarControl>(Skin, "trackbar", 0, Rc(110, 236, 100, 8));
    NinePart(T, 4, 3);
    T.TrackArea = RECT{4, 0, 96, 8};
    T.ButtonRect = Rc(216, 232, 12, 18);
    T.ActiveButtonRect = Rc(230, 232, 12, 18);
    T.DisableButtonRect = Rc(244, 232, 12, 18);
    // Tabs 70 x 24 (normal, active, mouse over) and the page frame; panels; the list frame.
    for (int S = 0; S < 3; ++S)
    {
        // The active tab in the face colour of its page, the others a shade darker.
        const Rgb Top[] = {Hex(0xD2D9E2), Light, Hex(0xEEF4FB)};
        const Rgb Bottom[] = {Hex(0xC3CCD7), Light, Hex(0xD5DCE5)};
        Box(C, S * 72, 270, 70, 26, 5, Top[S], Bottom[S], S == 1 ? Line : Hex(0xB4BECB));
    }
    Box(C, 220, 270, 60, 46, 3, Light, Light, Line);
    auto& Tab = Add<TspDataSkinTabControl>(Skin, "tab", 0, Rc(220, 270, 60, 46));
    NinePart(Tab, 3);
    Tab.TabRect = Rc(0, 270, 70, 24);
    Tab.ActiveTabRect = Rc(72, 270, 70, 24);
    Tab.MouseInTabRect = Rc(144, 270, 70, 24);
    Tab.FocusTabRect = Tab.ActiveTabRect;
    Font(Tab, 12, Text);
    Tab.ActiveFontColor = Color(Text);
    Box(C, 290, 270, 60, 46, 3, Hex(0xFFFFFF), Hex(0xFFFFFF), Line);
    for (const char* Name : {"panel", "groupbox", "flatpanel"})
    {
        auto& Pn = Add<TspDataSkinPanelControl>(Skin, Name, 0, Rc(220, 270, 60, 46));
        NinePart(Pn, 3);
        Font(Pn, 12, Text, String(Name) == "groupbox");
        Pn.CaptionRect = RECT{6, 0, 54, 14};
    }
    auto& LV = Add<TspDataSkinListView>(Skin, "listview", 0, Rc(290, 270, 60, 46));
    NinePart(LV, 2);
    Font(LV, 12, Text);
    LV.ActiveColor = Color(Accent);
    // Up-down 16 x 11 halves.
    for (int S = 0; S < 3; ++S)
        for (int D = 0; D < 2; ++D)
        {
            Box(C, 360 + S * 18, 176 + D * 12, 16, 11, 2, BTop[S], BBot[S], BBorder[S]);
            Glyph(C, D ? "down" : "up", 360 + S * 18, 176 + D * 12, 16, 11, Hex(0x4A5668));
        }
    auto& UD = Add<TspDataSkinUpDownControl>(Skin, "vupdown", 0, Rc(360, 176, 16, 23));
    UD.UpButtonRect = Rc(360, 176, 16, 11);
    UD.ActiveUpButtonRect = Rc(378, 176, 16, 11);
    UD.DownUpButtonRect = Rc(396, 176, 16, 11);
    UD.DownButtonRect = Rc(360, 188, 16, 11);
    UD.ActiveDownButtonRect = Rc(378, 188, 16, 11);
    UD.DownDownButtonRect = Rc(396, 188, 16, 11);
    // Bevel lines: the frame's line colour and white.
    auto& Bevel = Add<TspDataSkinBevel>(Skin, "bevel", -1, RECT{});
    Bevel.DarkColor = Color(Line);
    Bevel.LightColor = Color(Hex(0xFFFFFF));
    // Labels.
    Font(Add<TspDataSkinStdLabelControl>(Skin, "stdlabel", -1, RECT{}), 12, Text);
    Font(Add<TspDataSkinStdLabelControl>(Skin, "stdlabeldis", -1, RECT{}), 12, Line);
    Font(Add<TspDataSkinStdLabelControl>(Skin, "stdlabelerr", -1, RECT{}), 12, Hex(0xC62828), true);
    // Popup menus, menu item (highlight 40 x 20) and hint.
    Box(C, 360, 210, 40, 30, 3, Hex(0xFFFFFF), Hex(0xFFFFFF), Line);
    Box(C, 360, 244, 40, 20, 3, Hex(0x4C93DE), Hex(0x2D7FD3), Hex(0x1E5E9E));
    Fill(C, 360, 268, 40, 1, Hex(0xD0D6DE));
    Box(C, 360, 274, 40, 24, 3, Hex(0xFFFBE6), Hex(0xFFF3C4), Hex(0xB8A66A));
    TspDataSkinPopupWindow Popup("POPUPWINDOW");
    Popup.PictureIndex = 0;
    Popup.SkinRect = Rc(360, 210, 40, 30);
    NinePart(Popup, 3);
    Popup.SaveToFile(&Ini);
    TspDataSkinMenuItem Item("MENUITEM");
    Item.PictureIndex = 0;
    Item.ActiveSkinRect = Rc(360, 244, 40, 20);
    Item.DividerRect = Rc(360, 268, 40, 1);
    NinePart(Item, 3);
    Font(Item, 12, Text);
    Item.SaveToFile(&Ini);
    TspDataSkinHint Hint("HINT");
    Hint.PictureIndex = 0;
    Hint.SkinRect = Rc(360, 274, 40, 24);
    NinePart(Hint, 4);
    Font(Hint, 11, Text);
    Hint.BGColor = Color(Hex(0xFFF8D8));
    Hint.SaveToFile(&Ini);

    PaintTimelineParts(C, Skin);
    PaintTimelineControls(C, Skin);

    Ini.WriteString("SKINCOLORS", "cBtnFace", std::to_string(Color(Light)));
    Ini.WriteString("SKINCOLORS", "cBtnText", std::to_string(Color(Text)));
    Ini.WriteString("SKINCOLORS", "cBtnShadow", std::to_string(Color(Line)));
    Ini.WriteString("SKINCOLORS", "cBtnHighLight", std::to_string(Color(Hex(0xFFFFFF))));
    Ini.WriteString("SKINCOLORS", "cWindow", std::to_string(Color(Hex(0xFFFFFF))));
    Ini.WriteString("SKINCOLORS", "cWindowText", std::to_string(Color(Text)));
    Ini.WriteString("SKINCOLORS", "cHighLight", std::to_string(Color(Accent)));
    Ini.WriteString("SKINCOLORS", "cHighLightText", std::to_string(Color(Hex(0xFFFFFF))));
    // A form's shadow: picture 1 is the mask (grey: its blue channel is the opacity, fully opaque
    // where the form covers it), picture 2 the shadow's colour, exactly the mask's size.
    const int SW = 48, Reach = 8;
    Sheet Mask(SW, SW), Shade(SW, SW);
    Fill(*Shade, 0, 0, SW, SW, Hex(0x000000));
    for (int Y = 0; Y < SW; ++Y)
        for (int X = 0; X < SW; ++X)
        {
            const double DX = std::max({Reach - X, 0, X - (SW - 1 - Reach)});
            const double DY = std::max({Reach - Y, 0, Y - (SW - 1 - Reach)});
            const double D = std::sqrt(DX * DX + DY * DY) / Reach;
            const double A = D == 0 ? 1.0 : D >= 1 ? 0.0 : 0.6 * (1 - D) * (1 - D);
            Fill(*Mask, X, Y, 1, 1, Rgb{A, A, A});
        }
    auto& Shadow = Add<TKVDFormShadowSkinData>(Skin, "FormShadow", 1, Rc(0, 0, SW, SW));
    Shadow.LTPoint = POINT{2 * Reach, 2 * Reach};
    Shadow.RBPoint = POINT{SW - 2 * Reach, SW - 2 * Reach};
    Shadow.FormImageIndex = 2;
    Shadow.LeftSpacing = Shadow.TopSpacing = Shadow.RightSpacing = Shadow.BottomSpacing = Reach;
    PaintExtraControls(Skin, C);
    PaintStoryBoard(Skin, C);
    (void)Slate;
    Save(Skin, Ini, {P.Picture(), Mask.Picture(), Shade.Picture()}, File, Preview);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: qel_skin_painter <output folder> [<preview folder>]\n");
        return 2;
    }
    RegisterQELSkinDataKinds();
    const String Out = argv[1];
    const String Preview = argc > 2 ? argv[2] : "";
    try
    {
        PaintScreenSkin(Out + "/skin_screen.ini", Preview);
        PaintFormSkin(Out + "/skin_main.ini", Preview);
    }
    catch (const std::exception& E)
    {
        std::fprintf(stderr, "qel_skin_painter: %s\n", E.what());
        return 1;
    }
    return 0;
}

// Per-pixel colour effects of the image-transform object (adjustments, sepia, grey-out, newsprint,
// old movie, TV simulation, noise), each blended with the picture by its strength.

#include "gdi/SysColors.h"
#include "media/image/CorlithsPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace corliths
{
// Coordinates outside the picture read the nearest edge pixel, so neighbour lookups need no border
// checks. The picture must have at least one pixel.
const std::uint8_t* Picture::Clamped(int X, int Y) const
{
    return At(std::clamp(X, 0, Width - 1), std::clamp(Y, 0, Height - 1));
}

double Element::Number(const std::string& Key, double Default) const
{
    const auto It = Attributes.find(Key);
    if (It == Attributes.end())
        return Default;
    char* End = nullptr;
    const double Value = std::strtod(It->second.c_str(), &End);
    // If strtod consumed nothing, the text has no leading number and the default applies. Trailing
    // text is ignored: "12px" gives 12.
    return End == It->second.c_str() ? Default : Value;
}

std::string Element::Text(const std::string& Key, const std::string& Default) const
{
    const auto It = Attributes.find(Key);
    return It == Attributes.end() ? Default : It->second;
}

std::uint32_t ResolveColor(long long Value)
{
    // A negative value names a system colour by its low byte: -2147483633 (0x8000000F) asks for
    // index 15. Either way the result holds red in the lowest byte, the reverse of the pixel
    // order.
    if (Value < 0)
        return static_cast<std::uint32_t>(GetSysColor(static_cast<int>(Value & 0xFF))) & 0xFFFFFF;
    return static_cast<std::uint32_t>(Value) & 0xFFFFFF;
}

namespace
{
std::uint8_t Clamp8(double V)
{
    // Rounding comes before the limits, so 260.7 becomes 255 and -3 becomes 0 instead of wrapping
    // around in the byte.
    return static_cast<std::uint8_t>(std::clamp(std::lround(V), 0L, 255L));
}

double Luma(const std::uint8_t* Px)
{
    return 0.114 * Px[0] + 0.587 * Px[1] + 0.299 * Px[2];
}

// r, g, b in 0..255 -> new r, g, b.
using ColorMap = std::function<void(double& R, double& G, double& B)>;

// Map may leave values outside 0..255, as the limits apply only after blending: a channel of 200
// mapped to 260 at strength 0.5 becomes 230. Alpha is left alone.
void MapPixels(Picture& P, double Strength, const ColorMap& Map)
{
    for (std::size_t i = 0; i < P.Pixels.size(); i += 4)
    {
        std::uint8_t* Px = &P.Pixels[i];
        double R = Px[2], G = Px[1], B = Px[0];
        Map(R, G, B);
        Px[0] = Clamp8(Px[0] + (B - Px[0]) * Strength);
        Px[1] = Clamp8(Px[1] + (G - Px[1]) * Strength);
        Px[2] = Clamp8(Px[2] + (R - Px[2]) * Strength);
    }
}

void RgbToHsv(double R, double G, double B, double& H, double& S, double& V)
{
    // H comes out in degrees from 0 to below 360, S in 0..1, and V stays on the 0..255 scale.
    // Adding 6 keeps reddish hues positive: (G - B) / D of -0.5 gives 330 degrees. Greys have no
    // hue and get 0.
    const double Max = std::max({R, G, B}), Min = std::min({R, G, B}), D = Max - Min;
    V = Max;
    S = Max > 0 ? D / Max : 0;
    if (D <= 0)
        H = 0;
    else if (Max == R)
        H = 60 * std::fmod((G - B) / D + 6, 6.0);
    else if (Max == G)
        H = 60 * ((B - R) / D + 2);
    else
        H = 60 * ((R - G) / D + 4);
}

void HsvToRgb(double H, double S, double V, double& R, double& G, double& B)
{
    // C is the span between the largest and smallest channel, X the middle channel's share and M
    // the amount added to all three. H 30, S 1, V 200 gives C 200, X 100, M 0, hence R 200, G 100,
    // B 0.
    const double C = V * S, X = C * (1 - std::fabs(std::fmod(H / 60, 2.0) - 1)), M = V - C;
    double r = 0, g = 0, b = 0;
    if (H < 60)
        r = C, g = X;
    else if (H < 120)
        r = X, g = C;
    else if (H < 180)
        g = C, b = X;
    else if (H < 240)
        g = X, b = C;
    else if (H < 300)
        r = X, b = C;
    else
        r = C, b = X;
    R = r + M, G = g + M, B = b + M;
}

// The darkest and brightest luma of the picture.
void LumaRange(const Picture& P, double& Low, double& High)
{
    // The range starts inside out so that the first pixel sets both ends.
    Low = 255, High = 0;
    for (std::size_t i = 0; i < P.Pixels.size(); i += 4)
    {
        const double L = Luma(&P.Pixels[i]);
        Low = std::min(Low, L), High = std::max(High, L);
    }
}

// A pseudo-random number 0..1 from a position and a seed (the same picture for the same time).
double Hash(int X, int Y, int Seed)
{
    // The arithmetic is unsigned because the products are meant to wrap, which signed integers may
    // not do.
    std::uint32_t H = static_cast<std::uint32_t>(X) * 374761393u + static_cast<std::uint32_t>(Y) * 668265263u +
                      static_cast<std::uint32_t>(Seed) * 2246822519u;
    H = (H ^ (H >> 13)) * 1274126177u;
    return ((H ^ (H >> 16)) & 0xFFFF) / 65535.0;
}
} // namespace

// Changes P in place and returns false, with P untouched, when the name is not one handled here.
// The branches write colour bytes only and keep alpha.
bool ApplyColorEffect(const Element& E, Picture& P)
{
    const std::string& N = E.Name;
    const double S = E.Strength;
    if (N == "Corlith-AdjustBrightness")
    {
        const double D = E.Number("level", 0) * 0.5;
        MapPixels(P, S, [D](double& R, double& G, double& B) { R += D, G += D, B += D; });
    }
    else if (N == "Corlith-AdjustBrightnessEx")
    {
        const double DR = E.Number("levelred", 0), DG = E.Number("levelgreen", 0), DB = E.Number("levelblue", 0);
        MapPixels(P, S, [=](double& R, double& G, double& B) { R += DR, G += DG, B += DB; });
    }
    else if (N == "Corlith-AdjustContrast")
    {
        // Scales the distance from mid-grey: level 10 doubles it, so 148 becomes 168, and level
        // -10 flattens everything to 128.
        const double F = 1 + E.Number("level", 0) / 10.0;
        MapPixels(P, S, [F](double& R, double& G, double& B) {
            R = 128 + (R - 128) * F, G = 128 + (G - 128) * F, B = 128 + (B - 128) * F;
        });
    }
    else if (N == "Corlith-AdjustGamma")
    {
        // Level 5 leaves the picture as it is; the default 10 gives exponent 0.5 and lifts 64 to
        // about 128. The floor of 0.1 prevents a division by zero for level 0.
        const double Gm = 1.0 / std::max(0.1, E.Number("level", 10) / 5.0);
        MapPixels(P, S, [Gm](double& R, double& G, double& B) {
            R = 255 * std::pow(R / 255, Gm), G = 255 * std::pow(G / 255, Gm), B = 255 * std::pow(B / 255, Gm);
        });
    }
    else if (N == "Corlith-AdjustEqualize" || N == "Corlith-AdjustAutocontrast" || N == "Corlith-AdjustAutolevels")
    {
        double Low = 0, High = 255;
        LumaRange(P, Low, High);
        // Luma from 50 to 200 gives a factor of 1.7, so a channel at 125 becomes 127.5. All
        // channels share one offset and factor. A picture of a single luma takes factor 1 to avoid
        // dividing by zero.
        const double F = High > Low ? 255 / (High - Low) : 1;
        MapPixels(P, S,
                  [=](double& R, double& G, double& B) { R = (R - Low) * F, G = (G - Low) * F, B = (B - Low) * F; });
    }
    else if (N == "Corlith-AdjustGrayscale")
        MapPixels(P, S, [](double& R, double& G, double& B) {
            const double L = 0.114 * B + 0.587 * G + 0.299 * R;
            R = G = B = std::round(L);
        });
    else if (N == "Corlith-AdjustInvert")
        MapPixels(P, S, [](double& R, double& G, double& B) { R = 255 - R, G = 255 - G, B = 255 - B; });
    else if (N == "Corlith-AdjustHue")
    {
        const double A = E.Number("angle", 0);
        MapPixels(P, S, [A](double& R, double& G, double& B) {
            double H, Sat, V;
            RgbToHsv(R, G, B, H, Sat, V);
            // Adding 360 before fmod keeps the hue from going negative for angles down to -360.
            HsvToRgb(std::fmod(H + A + 360, 360.0), Sat, V, R, G, B);
        });
    }
    else if (N == "Corlith-AdjustSaturation")
    {
        // Scales each channel's distance from the pixel's luma: level 50 doubles it, level -50
        // leaves plain grey.
        const double F = 1 + E.Number("level", 0) / 50.0;
        MapPixels(P, S, [F](double& R, double& G, double& B) {
            const double L = 0.114 * B + 0.587 * G + 0.299 * R;
            R = L + (R - L) * F, G = L + (G - L) * F, B = L + (B - L) * F;
        });
    }
    else if (N == "Corlith-AdjustPosterize")
    {
        const double Levels = std::max(2.0, E.Number("levels", 4));
        // Four levels give a step of 85 and the outputs 0, 85, 170 and 255; a value of 100 goes to
        // 85. At least two levels are needed to keep the divisor above zero.
        const double Step = 255 / (Levels - 1);
        MapPixels(P, S, [Step](double& R, double& G, double& B) {
            R = std::round(R / Step) * Step, G = std::round(G / Step) * Step, B = std::round(B / Step) * Step;
        });
    }
    else if (N == "Corlith-AdjustTemperature")
    {
        const double D = E.Number("level", 0) * 0.4;
        MapPixels(P, S, [D](double& R, double&, double& B) { R += D, B -= D; });
    }
    else if (N == "Corlith-AdjustColorize")
    {
        const double CR = E.Number("levelred", 255) / 255, CG = E.Number("levelgreen", 255) / 255,
                     CB = E.Number("levelblue", 255) / 255;
        MapPixels(P, S, [=](double& R, double& G, double& B) {
            const double L = 0.114 * B + 0.587 * G + 0.299 * R;
            R = L * CR, G = L * CG, B = L * CB;
        });
    }
    else if (N == "Corlith-AdjustThreshold" || N == "Corlith-EffectNewsprint")
    {
        // Newsprint is a threshold fixed at 128; it does not read the level attribute.
        const double T = N == "Corlith-EffectNewsprint" ? 128 : E.Number("level", 128);
        MapPixels(P, S, [T](double& R, double& G, double& B) {
            R = G = B = (0.114 * B + 0.587 * G + 0.299 * R) >= T ? 255 : 0;
        });
    }
    else if (N == "Corlith-AdjustSepia" || N == "Corlith-EffectCinema")
    {
        const bool Cinema = N == "Corlith-EffectCinema";
        MapPixels(P, S, [](double& R, double& G, double& B) {
            const double L = 0.114 * B + 0.587 * G + 0.299 * R;
            R = L * 1.07 + 20, G = L * 0.9 + 10, B = L * 0.72;
        });
        if (Cinema)
        {
            // A scratch line that moves with time.
            const int X = static_cast<int>(std::fmod(E.Time * 3.7, std::max(1, P.Width)));
            // The line ignores the strength. Halving a byte and adding 100 gives 100..227, so no
            // limit is needed here.
            for (int Y = 0; Y < P.Height; ++Y)
                for (int C = 0; C < 3; ++C)
                    P.At(X, Y)[C] = static_cast<std::uint8_t>(P.At(X, Y)[C] / 2 + 100);
        }
    }
    else if (N == "Corlith-EffectGrayOut")
    {
        const std::uint32_t Keep = ResolveColor(static_cast<long long>(E.Number("color", 0)));
        const double KR = Keep & 0xFF, KG = (Keep >> 8) & 0xFF, KB = (Keep >> 16) & 0xFF;
        const double T = E.Number("threshold", 100);
        MapPixels(P, S, [=](double& R, double& G, double& B) {
            // The distance is the sum of the three channel differences. With pure red kept, the
            // pixel 200, 40, 30 is 55 + 40 + 30 = 125 away and turns grey at the default threshold
            // of 100.
            if (std::fabs(R - KR) + std::fabs(G - KG) + std::fabs(B - KB) > T)
                R = G = B = 0.114 * B + 0.587 * G + 0.299 * R;
        });
    }
    else if (N == "Corlith-EffectNoise")
    {
        const double Level = E.Number("level", 30) * S;
        // Only the whole part of the time seeds the noise, so the grain holds still between whole
        // steps.
        const int Seed = static_cast<int>(E.Time);
        for (int Y = 0; Y < P.Height; ++Y)
            for (int X = 0; X < P.Width; ++X)
            {
                // Maps 0..1 to -Level..Level. One offset serves all three channels, so the noise
                // alters brightness rather than tint.
                const double D = (Hash(X, Y, Seed) - 0.5) * 2 * Level;
                std::uint8_t* Px = P.At(X, Y);
                for (int C = 0; C < 3; ++C)
                    Px[C] = Clamp8(Px[C] + D);
            }
    }
    else if (N == "Corlith-EffectTVSimulation")
    {
        const int Interline = std::max(2, static_cast<int>(E.Number("interline", 5)));
        // Each whole time step moves the dark rows up by one: with 5 rows between lines, row 5 is
        // dark at time 0 and row 4 at time 1. At full strength a dark row keeps 40% of its
        // brightness.
        const int Shift = static_cast<int>(E.Time) % Interline;
        for (int Y = 0; Y < P.Height; ++Y)
            if ((Y + Shift) % Interline == 0)
                for (int X = 0; X < P.Width; ++X)
                    for (int C = 0; C < 3; ++C)
                        P.At(X, Y)[C] = Clamp8(P.At(X, Y)[C] * (1 - 0.6 * S));
    }
    else if (N == "Corlith-EffectPencilSketch")
    {
        // Edges are measured on an untouched copy, since P's left and upper neighbours have
        // already been overwritten.
        const Picture Source = P;
        for (int Y = 0; Y < P.Height; ++Y)
            for (int X = 0; X < P.Width; ++X)
            {
                const double Edge = std::fabs(Luma(Source.Clamped(X + 1, Y)) - Luma(Source.Clamped(X - 1, Y))) +
                                    std::fabs(Luma(Source.Clamped(X, Y + 1)) - Luma(Source.Clamped(X, Y - 1)));
                // Flat areas turn white and edges dark: a luma difference of 50 gives 155, and 128
                // or more gives black.
                const double V = 255 - std::min(255.0, Edge * 2);
                std::uint8_t* Px = P.At(X, Y);
                for (int C = 0; C < 3; ++C)
                    Px[C] = Clamp8(Px[C] + (V - Px[C]) * S);
            }
    }
    else
        return false;
    return true;
}
} // namespace corliths

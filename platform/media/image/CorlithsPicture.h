#pragma once
// What the image-transform object's effects work on: a BGRA picture (rows top-down, alpha 255),
// one effect element of a script with its strength at the current time, and the paint settings
// (pen, brush, font) that scripts set and later scripts keep.

#include "com/Unknown.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corliths
{
constexpr double Pi = 3.14159265358979323846;

struct Picture
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // B, G, R, A per pixel, Width * 4 per row

    Picture() = default;
    Picture(int W, int H) : Width(W), Height(H), Pixels(static_cast<std::size_t>(W) * H * 4, 0) {}
    std::uint8_t* At(int X, int Y) { return &Pixels[(static_cast<std::size_t>(Y) * Width + X) * 4]; }
    const std::uint8_t* At(int X, int Y) const { return &Pixels[(static_cast<std::size_t>(Y) * Width + X) * 4]; }
    // The pixel nearest to (X, Y), the edge pixel outside the picture.
    const std::uint8_t* Clamped(int X, int Y) const;
};

struct Element
{
    std::string Name;
    std::map<std::string, std::string> Attributes;
    // The effect's timeline element: when it shows and how it fades in and out.
    struct Span
    {
        bool Present = false;
        double Begin = 0, End = 0, FadeIn = 0, FadeOut = 0, Completeness = 1;
    } Timeline;
    // 0..1: how far the effect shows at the time (its timeline's fades), 1 without a timeline.
    double Strength = 1.0;
    // The script's time.
    double Time = 0.0;

    double Number(const std::string& Key, double Default) const;
    std::string Text(const std::string& Key, const std::string& Default = std::string()) const;
};

struct PaintSettings
{
    std::uint32_t PenColor = 0x804000; // 0x00BBGGRR
    int PenAlpha = 255;
    double PenSize = 3;
    std::uint32_t BrushColor = 0x804000;
    int BrushAlpha = 255;
    std::string FontName = "Arial";
    double FontSize = 0.2; // of the picture's height
    bool Bold = true;
    bool Italic = false;
};

// A colour of the scripts (0x00BBGGRR, or negative: a system colour) as 0x00BBGGRR.
std::uint32_t ResolveColor(long long Value);

// The effect families; each answers false for an element it does not know.
bool ApplyColorEffect(const Element& E, Picture& P);
bool ApplyFilterEffect(const Element& E, Picture& P);
bool ApplyGeometryEffect(const Element& E, Picture& P);
bool ApplyDrawingEffect(const Element& E, Picture& P, const PaintSettings& Paint, const Picture* Overlay);
} // namespace corliths

// Neighbourhood filters of the image-transform object (blurs, sharpen, mosaic, emboss, minimum and
// maximum, median, deinterlace, glass, watercolour, glow, wind), blended by their strength.

#include "media/image/CorlithsPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corliths
{
namespace
{
// Rounds to the nearest whole number before clamping, so 254.6 gives 255 and -3.2 gives 0. The
// filters can therefore sum freely in double and leave any overshoot to be cut here.
std::uint8_t Clip8(double V)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(V), 0L, 255L));
}

// Mixes the filtered picture into P by the strength.
void Blend(Picture& P, const Picture& Filtered, double Strength)
{
    // Steps one whole pixel at a time and writes only B, G and R, so P keeps its own alpha. Both
    // pictures must have the same size, because Filtered is read at P's indices. At strength 0.25
    // a value of 100 against a filtered 200 becomes 125.
    for (std::size_t i = 0; i < P.Pixels.size(); i += 4)
        for (int C = 0; C < 3; ++C)
            P.Pixels[i + C] = Clip8(P.Pixels[i + C] + (Filtered.Pixels[i + C] - P.Pixels[i + C]) * Strength);
}

// A box blur of the given radius (horizontal then vertical).
Picture BoxBlur(const Picture& Source, int Radius)
{
    // The copy supplies the size and the alpha bytes, which the loops below do not write.
    Picture Out = Source;
    if (Radius <= 0)
        return Out;
    Picture Row = Source;
    // Clamped repeats the edge pixels, so the window holds the same number of samples at the
    // border as inside: 5 for a radius of 2.
    const double Count = 2 * Radius + 1;
    for (int Y = 0; Y < Source.Height; ++Y)
        for (int X = 0; X < Source.Width; ++X)
            for (int C = 0; C < 3; ++C)
            {
                double Sum = 0;
                for (int K = -Radius; K <= Radius; ++K)
                    Sum += Source.Clamped(X + K, Y)[C];
                Row.At(X, Y)[C] = Clip8(Sum / Count);
            }
    // This pass has to read Row, not Source: averaging the row averages down each column gives the
    // mean of the whole square, at the cost of two short windows instead of one square one.
    for (int Y = 0; Y < Source.Height; ++Y)
        for (int X = 0; X < Source.Width; ++X)
            for (int C = 0; C < 3; ++C)
            {
                double Sum = 0;
                for (int K = -Radius; K <= Radius; ++K)
                    Sum += Row.Clamped(X, Y + K)[C];
                Out.At(X, Y)[C] = Clip8(Sum / Count);
            }
    return Out;
}

// Each channel the minimum, maximum or median of the 3x3 (Size 1) neighbourhood.
Picture RankFilter(const Picture& Source, int Size, int Rank)
{
    Picture Out = Source;
    std::vector<std::uint8_t> Values;
    for (int Y = 0; Y < Source.Height; ++Y)
        for (int X = 0; X < Source.Width; ++X)
            for (int C = 0; C < 3; ++C)
            {
                Values.clear();
                for (int DY = -Size; DY <= Size; ++DY)
                    for (int DX = -Size; DX <= Size; ++DX)
                        Values.push_back(Source.Clamped(X + DX, Y + DY)[C]);
                // Index of the wanted value in sorted order. For Size 1 there are 9 values, so the
                // minimum is at 0, the median at 4 and the maximum at 8.
                const std::size_t At = Rank < 0 ? 0 : Rank > 0 ? Values.size() - 1 : Values.size() / 2;
                // Only the element at At has to land in its sorted place, which is cheaper than
                // sorting the whole window for every channel.
                std::nth_element(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(At), Values.end());
                Out.At(X, Y)[C] = Values[At];
            }
    return Out;
}

// Fills each block with the colour of the pixel at its centre; nothing is averaged.
Picture Mosaic(const Picture& Source, int Block)
{
    Picture Out = Source;
    // A block of 0 or less would keep the loops below from advancing.
    Block = std::max(1, Block);
    for (int BY = 0; BY < Source.Height; BY += Block)
        for (int BX = 0; BX < Source.Width; BX += Block)
        {
            // Blocks at the right and bottom edges may be cut off, so the centre is held inside
            // the picture: with width 10 and block 4 the last block starts at 8, and its centre 10
            // becomes 9.
            const std::uint8_t* Px = Source.At(std::min(BX + Block / 2, Source.Width - 1),
                                               std::min(BY + Block / 2, Source.Height - 1));
            for (int Y = BY; Y < std::min(BY + Block, Source.Height); ++Y)
                for (int X = BX; X < std::min(BX + Block, Source.Width); ++X)
                    for (int C = 0; C < 3; ++C)
                        Out.At(X, Y)[C] = Px[C];
        }
    return Out;
}

// A 3x3 convolution with the kernel (row by row) plus an offset.
Picture Convolve(const Picture& Source, const std::array<double, 9>& Kernel, double Offset)
{
    Picture Out = Source;
    for (int Y = 0; Y < Source.Height; ++Y)
        for (int X = 0; X < Source.Width; ++X)
            for (int C = 0; C < 3; ++C)
            {
                // The sum is clipped only once complete, so negative steps on the way do no harm.
                // Both kernels used below add up to 1, which keeps flat areas as they are:
                // sharpening an even 100 gives 5 * 100 - 4 * 100 = 100.
                double Sum = Offset;
                // K walks the kernel row by row: K = 5 is column offset 1 and row offset 0, the
                // right-hand neighbour.
                for (int K = 0; K < 9; ++K)
                    Sum += Kernel[K] * Source.Clamped(X + K % 3 - 1, Y + K / 3 - 1)[C];
                Out.At(X, Y)[C] = Clip8(Sum);
            }
    return Out;
}

// Every pixel taken from a neighbour at the offset the function gives.
template <class Offset>
Picture Displace(const Picture& Source, Offset Of)
{
    Picture Out = Source;
    for (int Y = 0; Y < Source.Height; ++Y)
        for (int X = 0; X < Source.Width; ++X)
        {
            // Both offsets start at 0, so the function may set only one of them, as the
            // deinterlacing one does when it repeats the line above on odd rows.
            int DX = 0, DY = 0;
            Of(X, Y, DX, DY);
            const std::uint8_t* Px = Source.Clamped(X + DX, Y + DY);
            for (int C = 0; C < 3; ++C)
                Out.At(X, Y)[C] = Px[C];
        }
    return Out;
}
} // namespace

// Each branch builds a complete filtered picture in F while P stays untouched, and the one Blend
// at the end mixes it in. An unknown name returns before that, leaving P unchanged for another
// effect family to try.
bool ApplyFilterEffect(const Element& E, Picture& P)
{
    const std::string& N = E.Name;
    Picture F;
    if (N == "Corlith-EffectBlur")
        F = BoxBlur(P, 1 + static_cast<int>(E.Number("level", 100) / 100));
    else if (N == "Corlith-EffectGaussianBlur")
        F = BoxBlur(BoxBlur(P, std::max(1, static_cast<int>(E.Number("size", 2)))), 1);
    else if (N == "Corlith-EffectSharpen")
        F = Convolve(P, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 0);
    else if (N == "Corlith-EffectMosaic" || N == "Corlith-EffectGlassMosaic")
        F = Mosaic(P, N == "Corlith-EffectMosaic" ? static_cast<int>(E.Number("size", 5)) : std::max(2, P.Width / 8));
    else if (N == "Corlith-EffectEmboss")
        F = Convolve(P, {-2, -1, 0, -1, 1, 1, 0, 1, 2}, 0);
    else if (N == "Corlith-EffectMinimal")
        F = RankFilter(P, std::max(1, static_cast<int>(E.Number("size", 1))), -1);
    else if (N == "Corlith-EffectMaximal")
        F = RankFilter(P, std::max(1, static_cast<int>(E.Number("size", 1))), 1);
    else if (N == "Corlith-EffectMedian")
        F = RankFilter(P, 1, 0);
    else if (N == "Corlith-EffectWaterColor")
    {
        // Blurring first and taking the median afterwards removes fine detail, so the colour steps
        // below form larger patches.
        F = RankFilter(BoxBlur(P, 1), 1, 0);
        // Integer division cuts each channel to 8 levels, and adding 16 moves it to the middle of
        // its step: 100 / 32 * 32 + 16 = 112. Results run from 16 to 240.
        for (std::size_t i = 0; i < F.Pixels.size(); i += 4)
            for (int C = 0; C < 3; ++C)
                F.Pixels[i + C] = static_cast<std::uint8_t>(F.Pixels[i + C] / 32 * 32 + 16);
    }
    else if (N == "Corlith-EffectDeinterlace")
        F = Displace(P, [](int, int Y, int&, int& DY) { DY = (Y % 2 == 1) ? -1 : 0; });
    else if (N == "Corlith-EffectMotionBlur" || N == "Corlith-EffectWind")
    {
        const bool Wind = N == "Corlith-EffectWind";
        // The wind length is a fraction of the width and its sign is dropped: -0.1 at a width of
        // 320 gives 32 pixels. The motion blur distance is already in pixels.
        const int Length = Wind ? std::max(2, static_cast<int>(std::fabs(E.Number("length", -0.1)) * P.Width))
                                : std::max(1, static_cast<int>(E.Number("distance", 4)));
        F = P;
        for (int Y = 0; Y < P.Height; ++Y)
            for (int X = 0; X < P.Width; ++X)
                for (int C = 0; C < 3; ++C)
                {
                    // Averages Length + 1 samples, the pixel itself included. Wind looks along the
                    // row to the right, motion blur diagonally up and to the left. Reading from P
                    // keeps finished pixels of F out of the sums.
                    double Sum = 0;
                    for (int K = 0; K <= Length; ++K)
                        Sum += Wind ? P.Clamped(X + K, Y)[C] : P.Clamped(X - K, Y - K)[C];
                    F.At(X, Y)[C] = Clip8(Sum / (Length + 1));
                }
    }
    else if (N == "Corlith-EffectDiffuse" || N == "Corlith-EffectGlass")
    {
        const int Reach = N == "Corlith-EffectGlass"
                              ? 2
                              : std::max(1, static_cast<int>(E.Number("distance", 0.03) * P.Width));
        // Dropping the fraction keeps the scatter pattern still until the time reaches the next
        // whole number.
        const int Seed = static_cast<int>(E.Time);
        // The offset is a hash of position and seed instead of a random number, so rendering the
        // same time again gives the same picture. The unsigned products may wrap. The remainder of
        // 2 * Reach + 1 less Reach lies in -Reach..Reach, so a reach of 2 gives -2 to 2.
        F = Displace(P, [Reach, Seed](int X, int Y, int& DX, int& DY) {
            const unsigned H = static_cast<unsigned>(X) * 73856093u ^ static_cast<unsigned>(Y) * 19349663u ^
                               static_cast<unsigned>(Seed) * 83492791u;
            DX = static_cast<int>(H % (2 * Reach + 1)) - Reach;
            DY = static_cast<int>((H / 7) % (2 * Reach + 1)) - Reach;
        });
    }
    else if (N == "Corlith-EffectGlow")
    {
        F = BoxBlur(P, 2);
        const double Level = E.Number("level", 70) / 100;
        // Adds the blurred light on top of the original instead of replacing it: at level 70 an
        // even 100 becomes 100 + 100 * 0.7 * 0.5 = 135.
        for (std::size_t i = 0; i < F.Pixels.size(); i += 4)
            for (int C = 0; C < 3; ++C)
                F.Pixels[i + C] = Clip8(P.Pixels[i + C] + F.Pixels[i + C] * Level * 0.5);
    }
    else
        return false;
    Blend(P, F, E.Strength);
    return true;
}
} // namespace corliths

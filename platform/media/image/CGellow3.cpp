/*
 * Blends or wipes between two pictures pixel by pixel. ComposeMedia reads both inputs as BGRA
 * frames, brings B to A's size with FitPicture, picks or mixes one source pixel for each output
 * pixel by the effect number, and returns the outcome as a new opaque frame. The output has A's
 * size, and no state is kept between calls.
 */
#include "media/image/CGellow3.h"

#include "com/ObjectMap.h"
#include "media/image/CorlithsFrames.h"

#include <algorithm>
#include <cmath>

QEL_OBJECT_ENTRY_AUTO(CLSID_Gellow3, CGellow3);

namespace
{
// B at A's size (nearest pixel).
corliths::Picture FitPicture(const corliths::Picture& B, int W, int H)
{
    if (B.Width == W && B.Height == H)
        return B;
    corliths::Picture Out(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            // Integer division rounds down, so the index stays below B's size: with B 100 wide and
            // W 50, the last X, 49, reads column 98.
            const std::uint8_t* In = B.At(X * B.Width / W, Y * B.Height / H);
            std::copy(In, In + 4, Out.At(X, Y));
        }
    return Out;
}
} // namespace

HRESULT CGellow3::ComposeMedia(IUnknown* pictureA, IUnknown* pictureB, IUnknown** result, double progress, LONG effect)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    corliths::Picture A, B;
    if (!corliths::ReadFrame(pictureA, A) || !corliths::ReadFrame(pictureB, B))
        return E_INVALIDARG;
    // From here both pictures share one coordinate range, so the loops below can read A and B with
    // the same X and Y.
    B = FitPicture(B, A.Width, A.Height);
    const double T = std::clamp(progress, 0.0, 1.0);
    const int W = A.Width, H = A.Height;
    corliths::Picture Out(W, H);
    // T lies in 0..1, so the cuts run from 0 (all A) to the full W or H (all B).
    const int CutX = static_cast<int>(std::lround(T * W)), CutY = static_cast<int>(std::lround(T * H));
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
        {
            std::uint8_t* O = Out.At(X, Y);
            const std::uint8_t* From = nullptr;
            switch (effect)
            {
            case geWipeLeft:
                From = X < CutX ? B.At(X, Y) : A.At(X, Y);
                break;
            case geWipeRight:
                From = X >= W - CutX ? B.At(X, Y) : A.At(X, Y);
                break;
            case geWipeUp:
                From = Y >= H - CutY ? B.At(X, Y) : A.At(X, Y);
                break;
            case geWipeDown:
                From = Y < CutY ? B.At(X, Y) : A.At(X, Y);
                break;
            case geSlideLeft:
                // With W 200 and CutX 50, columns 0..149 show A's 50..199 and columns 150..199
                // show B's 0..49.
                From = X < W - CutX ? A.At(X + CutX, Y) : B.At(X - (W - CutX), Y);
                break;
            case geSlideRight:
                From = X >= CutX ? A.At(X - CutX, Y) : B.At(X + W - CutX, Y);
                break;
            default:
                for (int C = 0; C < 3; ++C)
                    O[C] = static_cast<std::uint8_t>(std::lround(A.At(X, Y)[C] * (1 - T) + B.At(X, Y)[C] * T));
                O[3] = 255;
                continue;
            }
            std::copy(From, From + 3, O);
            O[3] = 255;
        }
    *result = corliths::NewFrame(Out);
    return *result ? S_OK : E_OUTOFMEMORY;
}

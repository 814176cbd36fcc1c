// Geometric transforms of the image-transform object: every output pixel is taken from the source
// point the transform maps it back to (nearest pixel); points outside the source take the
// element's back colour. Flip and Mirror are whole at any strength above 0; the others grow with
// the strength.

#include "media/image/CorlithsPicture.h"

#include <algorithm>
#include <cmath>

namespace corliths
{
namespace
{

// Output pixel (X, Y) from source point (SX, SY) given by Map in pixel units.
template <class Mapping>
void Remap(Picture& P, std::uint32_t Back, Mapping Map)
{
    // P is overwritten pixel by pixel, so the map has to read from an untouched copy.
    const Picture Source = P;
    for (int Y = 0; Y < P.Height; ++Y)
        for (int X = 0; X < P.Width; ++X)
        {
            // Preset to the pixel's own place, so a map may set just one coordinate or return
            // early to leave the pixel where it is.
            double SX = X, SY = Y;
            Map(static_cast<double>(X), static_cast<double>(Y), SX, SY);
            // floor rather than a plain cast, which would pull -0.3 to 0 and count a point just
            // outside the picture as inside.
            const int IX = static_cast<int>(std::floor(SX)), IY = static_cast<int>(std::floor(SY));
            std::uint8_t* Out = P.At(X, Y);
            if (IX < 0 || IY < 0 || IX >= P.Width || IY >= P.Height)
            {
                // Back holds blue in its high byte and the picture stores blue first: 0x804000 is
                // written as 0x80, 0x40, 0x00. Alpha stays as it was.
                Out[0] = static_cast<std::uint8_t>((Back >> 16) & 0xFF);
                Out[1] = static_cast<std::uint8_t>((Back >> 8) & 0xFF);
                Out[2] = static_cast<std::uint8_t>(Back & 0xFF);
                continue;
            }
            const std::uint8_t* In = Source.At(IX, IY);
            Out[0] = In[0], Out[1] = In[1], Out[2] = In[2];
        }
}
} // namespace

bool ApplyGeometryEffect(const Element& E, Picture& P)
{
    const std::string& N = E.Name;
    const double S = E.Strength;
    const double W = P.Width, H = P.Height, CX = W / 2, CY = H / 2;
    const std::uint32_t Back = ResolveColor(static_cast<long long>(E.Number("backcolor", 0)));
    const bool Vertical = E.Number("vertical", 0) != 0;
    if (N == "Corlith-TransformFlip")
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            if (Vertical)
                SY = H - 1 - Y;
            else
                SX = W - 1 - X;
        });
    else if (N == "Corlith-TransformMirror")
        Remap(P, Back, [&](double X, double, double& SX, double&) { SX = X < CX ? X : W - 1 - X; });
    else if (N == "Corlith-TransformRotate")
    {
        // The strength scales the angle, so 90 degrees at 0.5 turns the picture by 45. The map
        // then goes from output back to source about the centre.
        const double A = E.Number("angle", 0) * S * Pi / 180;
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            SX = CX + (X - CX) * std::cos(A) + (Y - CY) * std::sin(A);
            SY = CY - (X - CX) * std::sin(A) + (Y - CY) * std::cos(A);
        });
    }
    else if (N == "Corlith-TransformZoom" || N == "Corlith-TransformResample")
    {
        // Dividing by F below goes from output to source: zoom 100 at full strength gives F = 2,
        // and a pixel 40 from the centre reads the one 20 from it.
        const double F = N == "Corlith-TransformZoom" ? 1 + E.Number("zoom", 0) / 100 * S : 1;
        // The block edge grows from 1 with the strength: times 5 at 0.5 gives 3.
        const double Block = N == "Corlith-TransformResample" ? 1 + (E.Number("times", 1) - 1) * S : 1;
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            SX = CX + (X - CX) / F, SY = CY + (Y - CY) / F;
            // Snaps to the block's top left pixel, so with a block of 3 the source columns 6, 7
            // and 8 all read column 6.
            SX = std::floor(SX / Block) * Block, SY = std::floor(SY / Block) * Block;
        });
    }
    else if (N == "Corlith-TransformShift")
    {
        const double DX = E.Number("offsetx", 0) * W * S, DY = E.Number("offsety", 0) * H * S;
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            // The picture wraps round instead of showing the back colour. fmod keeps the sign of
            // its first argument, so ten widths are added to keep it positive for shifts up to
            // that size: X = 2 shifted by 10 at width 100 gives 992, hence 92.
            SX = std::fmod(X - DX + 10 * W, W), SY = std::fmod(Y - DY + 10 * H, H);
        });
    }
    else if (N == "Corlith-TransformSkew" || N == "Corlith-TransformPerspective")
    {
        // 45 degrees at full strength gives 0.3.
        const double T = std::tan(E.Number("angle", 0) * Pi / 180) * 0.3 * S;
        const bool Perspective = N == "Corlith-TransformPerspective";
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            if (Perspective)
            {
                // Narrower towards the top (or the left): each row scaled about the centre.
                const double Along = Vertical ? (H - Y) / H : (W - X) / W;
                // A factor above 1 reads further from the centre and so narrows the line: with T =
                // 0.3 the top row reads 1.3 times as far out, falling towards 1 at the bottom.
                const double F = 1 + T * Along;
                if (Vertical)
                    SX = CX + (X - CX) * F, SY = Y;
                else
                    SY = CY + (Y - CY) * F, SX = X;
            }
            else if (Vertical)
                SY = Y + (X - CX) * T;
            else
                SX = X + (Y - CY) * T;
        });
    }
    else if (N == "Corlith-TransformTwirl")
    {
        const double A = E.Number("angle", 90) * S * Pi / 180;
        const double R = std::min(CX, CY);
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            const double DX = X - CX, DY = Y - CY, D = std::hypot(DX, DY);
            // The turn is full at the centre and fades to 0 at radius R, so the twirl joins the
            // still part without a seam; halfway out, 90 degrees have become 45.
            const double Turn = D < R ? A * (1 - D / R) : 0;
            SX = CX + DX * std::cos(Turn) - DY * std::sin(Turn);
            SY = CY + DX * std::sin(Turn) + DY * std::cos(Turn);
        });
    }
    else if (N == "Corlith-TransformWave" || N == "Corlith-TransformRipple")
    {
        const bool Wave = N == "Corlith-TransformWave";
        // In pixels: the wave's amplitude is a fraction of the height, 0.02 of 500 being 10, while
        // the ripple uses a fixed 3.
        const double Amplitude = (Wave ? E.Number("amplitude", 0.02) * H : 3.0) * S;
        const double Peaks = Wave ? E.Number("peaks", 5) : E.Number("omega", 6);
        // Time moves the phase, so successive times make the waves travel.
        const double Phase = E.Time * 0.2;
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            if (Wave)
                SY = Y + Amplitude * std::sin(2 * Pi * Peaks * X / W + Phase);
            else
            {
                // Rings lie W / Peaks pixels apart, and the same offset is added to both axes.
                const double D = std::hypot(X - CX, Y - CY);
                const double K = Amplitude * std::sin(D / std::max(1.0, W) * 2 * Pi * Peaks - Phase);
                SX = X + K, SY = Y + K;
            }
        });
    }
    else if (N == "Corlith-TransformSphere" || N == "Corlith-TransformCylinder")
    {
        const bool Sphere = N == "Corlith-TransformSphere";
        const double RX = (Sphere ? E.Number("radiusx", 0.5) : E.Number("radius", 0.5)) * W;
        const double RY = Sphere ? E.Number("radiusy", 0.5) * H : 1e9;
        Remap(P, Back, [&](double X, double Y, double& SX, double& SY) {
            const double NX = (X - CX) / RX, NY = Sphere ? (Y - CY) / RY : 0;
            const double D = std::sqrt(NX * NX + NY * NY);
            // Outside the radius the pixel stays put, which also keeps asin within its domain; the
            // centre is left out because F divides by D.
            if (D >= 1 || D == 0)
                return;
            // At D = 0.5 and full strength asin gives a third of the quarter turn, so F = (1/3) /
            // 0.5 = 2/3 and the middle is magnified. F reaches 1 at the rim, where the bulge meets
            // the unchanged part.
            const double F = 1 + (std::asin(D) / (Pi / 2) / D - 1) * S;
            SX = CX + (X - CX) * F;
            if (Sphere)
                SY = CY + (Y - CY) * F;
        });
    }
    else
        return false;
    return true;
}
} // namespace corliths

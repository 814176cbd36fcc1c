/*
 * Composes the markup text of the effect previews, one fragment per function. OpeningTag answers
 * by effect id from a fixed table, with the timer (225) and the credits (514) handled ahead of the
 * lookup, while the image element needs frame and picture sizes and so has its own function.
 * ElementName cuts the name out of the same opening tag, so tag and name cannot drift apart.
 * Opening tags come back unclosed, whereas the paint settings and the timeline are complete
 * elements. The constant texts are function-local statics, built on first use and kept until the
 * program ends.
 */
#include "catalogue/VideoEffectScripts.h"

#include <map>

namespace VideoEffectScripts
{
namespace
{
// Opening tags by effect id, without "Credits", "Image" and "Timer" (composed below).
const std::map<long, std::string>& Tags()
{
    // The ids have gaps: 225, 514 and 515 are dealt with by the functions below, and an id such as
    // 311 has no element at all. Keep the ids unique, because a std::map built from a list
    // silently keeps just one row for a repeated id. Raw literals spare the escaping of the
    // attribute quotes. Where a tag spans several literals the compiler joins them with nothing in
    // between, so every piece but the last must end with a blank, or two attributes would run
    // together.
    static const std::map<long, std::string> Table = {
        {100, R"(<Corlith-AdjustBrightness level="100">)"},
        {101, R"(<Corlith-AdjustBrightnessEx levelred="-50" levelgreen="25" levelblue="50">)"},
        {102, R"(<Corlith-AdjustContrast level="10">)"},
        {103, R"(<Corlith-AdjustGamma level="10">)"},
        {104, R"(<Corlith-AdjustEqualize>)"},
        {105, R"(<Corlith-AdjustGrayscale desaturate="false">)"},
        {106, R"(<Corlith-AdjustInvert>)"},
        {107, R"(<Corlith-AdjustAutocontrast>)"},
        {108, R"(<Corlith-AdjustAutolevels>)"},
        {109, R"(<Corlith-AdjustHue angle="120">)"},
        {110, R"(<Corlith-AdjustSaturation level="50">)"},
        {111, R"(<Corlith-AdjustPosterize levels="4">)"},
        {112, R"(<Corlith-AdjustTemperature level="100">)"},
        {113, R"(<Corlith-AdjustColorize levelred="255" levelgreen="100" levelblue="100">)"},
        {114, R"(<Corlith-AdjustThreshold level="100" grayscale="1">)"},
        {200, R"(<Corlith-EffectBlur level="100">)"},
        {201, R"(<Corlith-EffectSharpen level="100">)"},
        {202, R"(<Corlith-EffectMosaic size="5" simple="0">)"},
        {203, R"(<Corlith-EffectGaussianBlur size="2">)"},
        {204, R"(<Corlith-EffectNoise level="30" monochrome="1">)"},
        {205, R"(<Corlith-EffectDiffuse distance="0.03">)"},
        {206, R"(<Corlith-EffectMotionBlur angle="45" distance="4">)"},
        {207, R"(<Corlith-EffectEmboss angle="30" distance="0.005" amount="50">)"},
        {208, R"(<Corlith-EffectMinimal size="1">)"},
        {209, R"(<Corlith-EffectMaximal size="1">)"},
        {210, R"(<Corlith-EffectDeinterlace even="1" interpolate="1">)"},
        {211, R"(<Corlith-EffectMedian type="2">)"},
        {212, R"(<Corlith-AdjustSepia level="100" darkness="20" redlevel="100" greenlevel="90" bluelevel="85">)"},
        {213, R"(<Corlith-EffectCinema shift-offset-maxx="0" shift-offset-maxy="5" shift-offset-factorx="0" )"
              R"(shift-offset-factory="2" artifacts-minshow="1" artifacts-maxshow="3" lines-minshow="1" )"
              R"(lines-maxshow="3" lines-framesforshow="20" brightness="90" contrast="10">)"},
        {214, R"(<Corlith-EffectGlass radius="1">)"},
        {215, R"(<Corlith-EffectGlassMosaic angle="30" width="0.1875" height="0.25" curvature="10" smooth="15" )"
              R"(quality="2" offsetx="0" offsety="0" metric="3">)"},
        {216, R"(<Corlith-EffectWaterColor size="1" coarseness="10">)"},
        {217, R"(<Corlith-EffectPencilSketch level="30" brightness="10" contrast="8">)"},
        {218, R"(<Corlith-EffectGlow level="70">)"},
        {219, R"(<Corlith-EffectWind length="-0.1" density="50" metric="3">)"},
        {220, R"(<Corlith-EffectGrayOut type="1" threshold="100" color="51966" filter="101">)"},
        {221, R"(<Corlith-EffectSnow size="5" count="100" angle-dir="0" angle-offset="30" droptime-min="90.0" )"
              R"(droptime-max="100.0" color="16777215" alpha="192" snowdrift="1" snowdriftspeedfactor="0.1">)"},
        {222, R"(<Pindel-DrawPuzzle type="1" rows="4" columns="4" sidefactor="0.17" metric="3">)"},
        {223, R"(<Corlith-EffectNewsprint level="30">)"},
        {224, R"(<Corlith-EffectTVSimulation interline="5" synchronize-ver-speed="0.9" )"
              R"(synchronize-ver-speed-factor="10" synchronize-ver-offset="0.05" interframe-size="0.05" )"
              R"(interframe-x-size="0.0" synchronize-hor-amplitude="0.15" synchronize-hor-offset="1" )"
              R"(synchronize-hor-amplfactor="1" synchronize-hor-amploffset="5" synchronize-hor-speed="5" metric="3">)"},
        {226, R"(<Pindel-DrawFilm widefactor="20" speed="0" speedfactor="6" vertical="1" drawborder="0" zoom="0" )"
              R"(movedivider="0" backcolor="0" filmsmidcolor="2105376" filmsbordercolor="6316128" )"
              R"(blendcolor="8421504" alpha="255">)"},
        {300, R"(<Corlith-TransformFlip vertical="0" backcolor="0">)"},
        {301, R"(<Corlith-TransformPerspective vertical="1" angle="60" backcolor="0">)"},
        {302, R"(<Corlith-TransformSkew vertical="1" angle="60" backcolor="0">)"},
        {303, R"(<Corlith-TransformShift offsetx="0.5" offsety="0.5" backcolor="0" metric="3">)"},
        {304, R"(<Corlith-TransformRotate angle="180" size="1" backcolor="0">)"},
        {305, R"(<Corlith-TransformResample times="3">)"},
        {306, R"(<Corlith-TransformZoom zoom="30" backcolor="0">)"},
        {307, R"(<Corlith-TransformMirror type="8100" level="50" backcolor="0">)"},
        {308, R"(<Corlith-TransformTwirl degree="2" angle="90" backcolor="0">)"},
        {309, R"(<Corlith-TransformSphere centerx="0.5" centery="0.5" radiusx="0.5" radiusy="0.5" degree="2" )"
              R"(backcolor="0" metric="3">)"},
        {310, R"(<Corlith-TransformCylinder center="0.5" radius="0.5" type="1" degree="2" backcolor="0" metric="3">)"},
        {312,
         R"(<Corlith-TransformWave peaks="5" peakoffset="0" amplitude="0.02" speed="40" vertical="1" metric="3">)"},
        {313, R"(<Corlith-TransformRipple omega="6" speed="0.02" offset="0">)"},
        {500, R"(<Pindel-DrawLine x1="0.1" y1="0.1" x2="0.9" y2="0.9" metric="3">)"},
        {501, R"(<Pindel-DrawRectangle left="0.1" top="0.1" right="0.9" bottom="0.9" solid="1" metric="3">)"},
        {502, R"(<Pindel-DrawInvRectangle left="0.1" top="0.1" right="0.9" bottom="0.9" metric="3">)"},
        {503, R"(<Pindel-DrawEllipse left="0.1" top="0.1" right="0.9" bottom="0.9" solid="1" metric="3">)"},
        {504, R"(<Pindel-DrawInvEllipse left="0.1" top="0.1" right="0.9" bottom="0.9" metric="3">)"},
        {505, R"(<Pindel-DrawPolyline points="0.1 0.1 0.5 0.9 0.9 0.1 0.5 0.5" metric="3">)"},
        {506, R"(<Pindel-DrawPolygon points="0.1 0.1 0.5 0.9 0.9 0.1 0.5 0.5" solid="1" metric="3">)"},
        {507, R"(<Pindel-DrawPie left="0.1" top="0.1" right="0.9" bottom="0.9" startangle="120" sweepangle="120" )"
              R"(solid="1" metric="3">)"},
        {508, R"(<Pindel-DrawSimplePie centerx="0.5" centery="0.5" radius="0.3" startangle="120" sweepangle="120" )"
              R"(solid="1" metric="3">)"},
        {509, R"(<Pindel-DrawSector left="0.1" top="0.1" right="0.9" bottom="0.9" radiusratio="0.35" )"
              R"(startangle="120" sweepangle="120" solid="1" metric="3">)"},
        {510, R"(<Pindel-DrawSimpleSector centerx="0.5" centery="0.5" radius1="0.1" radius2="0.3" startangle="120" )"
              R"(sweepangle="120" solid="1" metric="3">)"},
        {511, R"(<Pindel-DrawBorder type="10100" size="0.2" metric="3">)"},
        {512, R"(<Pindel-DrawTextSimple left="0.25" top="0.2" text="Text" metric="3">)"},
        {513,
         R"(<Pindel-DrawTextInRect left="0.05" top="0.3" right="0.95" bottom="0.7" scale="1" text="Text" metric="3">)"},
    };
    return Table;
}

// Kept out of the table for its length, and handed out by OpeningTag for id 225 as an ordinary
// opening tag, so ElementName can take its name in the usual way.
const std::string& TimerTag()
{
    // The first group is wrapped in std::string because two literals cannot be added with +; from
    // there each + appends to a string. Neighbouring literals without a + are joined before any
    // addition takes place. As in the table, each piece ends with the blank that parts it from the
    // next attribute, and just the last one closes the tag with ">".
    static const std::string Tag =
        std::string(R"(<Pindel-DrawTimer rect-left="0.25" rect-top="0.77" rect-right="0.75" rect-bottom="0.9" )"
                    R"(type="1" unlimited="1" token="~~``~~" animation-fadein="1" animation-state="3" )"
                    R"(animation-fadeout="1" text-fillmode="0" text-typeeffects="0" )") +
        R"(font-name="Arial" font-size="0.15" font-bold="1" font-italic="0" font-underline="0" font-strikeout="0" )"
        R"(font-stringalignmenthorizontal="1" font-stringalignmentvertical="1" font-angle="0" )" +
        R"(brush-type="0" brush-color1="16382457" brush-color2="16382457" brush-alpha1="255" brush-alpha2="255" )"
        R"(brush-texturepath="" brush-texturealpha="255" brush-texturemode="0" brush-rectable="0" )"
        R"(brush-rect-left="0" brush-rect-top="0" brush-rect-width="0" brush-rect-height="0" )" +
        R"(shadow-visible="1" shadow-distancex="0.005" shadow-distancey="0.005" shadow-blursize="0.003" )"
        R"(shadow-color="0" shadow-alpha="120" )" +
        R"(edge-visible="1" edge-dist="0.005" edge-color="0" edge-alpha="192" )" +
        R"(hours-visible="1" hours-prefix="" hours-suffix=":" hours-start="0" hours-end="-1" hours-digits="2" )" +
        R"(minutes-visible="1" minutes-prefix="" minutes-suffix="" minutes-start="0" minutes-end="-1" )"
        R"(minutes-digits="2" )" +
        R"(seconds-visible="1" seconds-prefix=":" seconds-suffix="" seconds-start="0" seconds-end="-1" )"
        R"(seconds-digits="2" )" +
        R"(milliseconds-visible="0" milliseconds-prefix="." milliseconds-suffix="" milliseconds-start="0" )"
        R"(milliseconds-end="-1" milliseconds-digits="3" metric="3">)";
    return Tag;
}

// The element name of an opening tag: from after "<" to the first blank or ">".
std::string NameOf(const std::string& Tag)
{
    // The search starts at 1 to step over "<". In the tag of id 200 the blank is found at 19, so
    // the 18 characters "Corlith-EffectBlur" are returned; id 104 has no attributes and its name
    // ends at ">" instead. Tag must not be empty, since substr from position 1 of an empty string
    // throws std::out_of_range, and ElementName checks for that before calling.
    const std::size_t End = Tag.find_first_of(" >", 1);
    return Tag.substr(1, End - 1);
}
} // namespace

// Param matters for id 514 alone; every other id ignores it. The result is a fresh string, so a
// caller may append to it without touching the shared table.
std::string OpeningTag(long EffectID, long Param)
{
    // This id has no row in the table, so without this branch it would come back empty.
    if (EffectID == 225)
        return TimerTag();
    // Zero counts as a given type: Param 0 yields type="0", and 7 yields type="7", while -1 falls
    // back to type="6101".
    if (EffectID == 514)
        return R"(<Pindel-DrawCredits type=")" + (Param >= 0 ? std::to_string(Param) : std::string("6101")) +
               R"(" text="Credits" metric="3">)";
    // An id without a row, 515 included, gives an empty string rather than an error. The lookup
    // uses find because the table is const and operator[] would have to insert a missing id.
    const auto It = Tags().find(EffectID);
    return It == Tags().end() ? std::string() : It->second;
}

// Gives the name that a closing tag needs to match the text from OpeningTag or ImageTag.
std::string ElementName(long EffectID)
{
    // OpeningTag has nothing for 515, so the name is written out here. It has to stay equal to the
    // element name in ImageTag, or opening and closing tags would no longer pair up.
    if (EffectID == 515)
        return "Pindel-DrawImageFromBuffer";
    // The -1 is as good as any other value, because Param changes an attribute of the credits tag
    // and never its name.
    const std::string Tag = OpeningTag(EffectID, -1);
    // The check keeps an unknown id away from NameOf, which cannot take an empty text.
    return Tag.empty() ? std::string() : NameOf(Tag);
}

std::string ImageTag(int FrameWidth, int FrameHeight, int PictureWidth, int PictureHeight)
{
    // Left and top are half the difference of the sizes, right and bottom half their sum. A 100 x
    // 60 picture in a 320 x 240 frame gets left 110, top 90, right 210 and bottom 150, which is
    // again 100 x 60. A picture larger than the frame reaches beyond it on both sides: width 200
    // in a frame of 100 gives left -50 and right 150. The places are whole pixels and go with
    // metric 0, unlike the table's fractional places, which carry metric 3.
    return R"(<Pindel-DrawImageFromBuffer left=")" + std::to_string((FrameWidth - PictureWidth) / 2) + R"(" top=")" +
           std::to_string((FrameHeight - PictureHeight) / 2) + R"(" right=")" +
           std::to_string((PictureWidth + FrameWidth) / 2) + R"(" bottom=")" +
           std::to_string((PictureHeight + FrameHeight) / 2) + R"(" buffer="1" metric="0">)";
}

std::string PaintSettings(TColor Color)
{
    // The cast settles on the int form of std::to_string, so the colour is written in decimal,
    // with a minus sign when the value is negative.
    const std::string C = std::to_string(static_cast<int>(Color));
    // Three elements follow each other, each closed at once, so the text can stand in front of
    // other elements without a closing tag. Pen and brush take the same colour, the brush in both
    // of its colour attributes, and all of them are written with alpha 255. The font element
    // carries no colour of its own.
    return R"(<Pindel-SetPen color=")" + C + R"(" alpha="255" size="3"></Pindel-SetPen>)" +
           R"(<Pindel-SetBrush type="2001" color1=")" + C + R"(" color2=")" + C +
           R"(" alpha1="255" alpha2="255" texturepath="" texturealpha="255" texturemode="0" rectable="0" )"
           R"(rect-left="0" rect-top="0" rect-width="0" rect-height="0"></Pindel-SetBrush>)" +
           R"(<Pindel-SetFont name="Arial" size="0.2" bold="1" italic="0" underline="0" strikeout="0"></Pindel-SetFont>)";
}

const std::string& TimelineElement()
{
    // This element closes itself with "/>", so unlike the opening tags it needs no matching end.
    // The same object is returned on each call, and the reference stays valid.
    static const std::string Element =
        R"(<timeline type="1" begin="10" end="220" fadein="90" fadeout="90" completeness="1.0" />)";
    return Element;
}
} // namespace VideoEffectScripts

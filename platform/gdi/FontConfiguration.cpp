#include "gdi/FontConfiguration.h"

#include "gdi/FontFaces.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <string>

namespace gdi
{
namespace
{
// Fonts come from the system's font folder and are read through its caches; only the project's
// families pass. Antialiasing and hint style are given by the drawing code (cairo font options);
// small DejaVu text is drawn unhinted, and a bold or slanted request that a family has no face for
// is made by emboldening or slanting its regular face.
std::string ConfigurationText()
{
    std::string accepted;
    for (const std::string& family : ProjectFontFamilies())
        accepted += "      <pattern><patelt name=\"family\"><string>" + family + "</string></patelt></pattern>\n";
    return R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <acceptfont>
)" + accepted +
           R"(    </acceptfont>
    <rejectfont><pattern/></rejectfont>
  </selectfont>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hinting" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
  </match>
  <match target="font">
    <test name="family" qual="any"><string>DejaVu Sans</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family" qual="any"><string>DejaVu Sans Mono</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family" qual="any"><string>DejaVu Serif</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";
}

FcConfig* BuildConfig()
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    const std::string text = ConfigurationText();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config))
    {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}
} // namespace

FcConfig* ProjectFontConfig()
{
    static FcConfig* const config = BuildConfig(); // shared by every thread's font map, never freed
    return config;
}

PangoFontMap* ThreadFontMap()
{
    thread_local PangoFontMap* const map = [] {
        PangoFontMap* fontMap = pango_cairo_font_map_get_default();
        if (FcConfig* config = ProjectFontConfig(); config && PANGO_IS_FC_FONT_MAP(fontMap))
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
        return fontMap;
    }();
    return map;
}
} // namespace gdi

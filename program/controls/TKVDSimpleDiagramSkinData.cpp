/*
 * Keeps the font and colours of a simple diagram in an INI file. Loading and saving share one
 * table of keys, applied after the base class has handled its own data.
 */
#include "controls/TKVDSimpleDiagramSkinData.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace simple_diagram_keys
{
using T = TspSkinKeyTable<TKVDSimpleDiagramSkinData>;
// The table takes two lists here: the bindings with their defaults, and the same nine key names
// with FontHeight ahead of FontStyle. A new key belongs in both. The defaults match the header's
// initialisers, such as 12 for FontHeight; entries without one belong to fields that start out
// zero or empty.
const T Keys{{
                 T::Text("FontName", &TKVDSimpleDiagramSkinData::FontName, "Arial"),
                 T::Styles("FontStyle", &TKVDSimpleDiagramSkinData::FontStyle),
                 T::Int("FontHeight", &TKVDSimpleDiagramSkinData::FontHeight, 12),
                 T::Int("FontColor", &TKVDSimpleDiagramSkinData::FontColor, 16777215),
                 T::Int("BGColor", &TKVDSimpleDiagramSkinData::BGColor),
                 T::Int("GridColor", &TKVDSimpleDiagramSkinData::GridColor, 8421504),
                 T::Int("AxisColor", &TKVDSimpleDiagramSkinData::AxisColor, 65535),
                 T::Int("ActiveSectionColor", &TKVDSimpleDiagramSkinData::ActiveSectionColor, 3289650),
                 T::Int("LineSectionColor", &TKVDSimpleDiagramSkinData::LineSectionColor, 12632256),
             },
             {"FontName", "FontHeight", "FontStyle", "FontColor", "BGColor", "GridColor", "AxisColor",
              "ActiveSectionColor", "LineSectionColor"}};
} // namespace simple_diagram_keys
} // namespace

TKVDSimpleDiagramSkinData::TKVDSimpleDiagramSkinData(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TKVDSimpleDiagramSkinData::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    simple_diagram_keys::Keys.Load(*this, IniFile, IDName);
}

void TKVDSimpleDiagramSkinData::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    simple_diagram_keys::Keys.Save(*this, IniFile, IDName);
}

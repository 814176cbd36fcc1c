/*
 * Loads and saves the record of a formatted-text box: the base class goes first, then one table
 * serves both directions for the font and the background colour.
 */
#include "skin/TspDataSkinRichEdit.h"

#include "skin/TspSkinKeyTable.h"

namespace
{
namespace rich_edit_keys
{
using T = TspSkinKeyTable<TspDataSkinRichEdit>;
// The background is given white (16777215) here and in the class, whereas the text colour starts
// at 0, black, so a fresh record is readable as it stands.
const T Keys{
    {
        T::Text("fontname", &TspDataSkinRichEdit::FontName, "Arial"),
        T::Int("fontheight", &TspDataSkinRichEdit::FontHeight, 14),
        T::Styles("fontstyle", &TspDataSkinRichEdit::FontStyle),
        T::Int("fontcolor", &TspDataSkinRichEdit::FontColor),
        T::Int("bgcolor", &TspDataSkinRichEdit::BGColor, 16777215),
    },
};
} // namespace rich_edit_keys
} // namespace

TspDataSkinRichEdit::TspDataSkinRichEdit(const String& AIDName) : TspDataSkinCustomControl(AIDName) {}

void TspDataSkinRichEdit::LoadFromFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::LoadFromFile(IniFile);
    rich_edit_keys::Keys.Load(*this, IniFile, IDName);
}

void TspDataSkinRichEdit::SaveToFile(TCustomIniFile* IniFile)
{
    TspDataSkinCustomControl::SaveToFile(IniFile);
    rich_edit_keys::Keys.Save(*this, IniFile, IDName);
}

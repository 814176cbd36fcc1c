/*
 * Resets, loads and saves the colour set by walking one table that ties each key name to a member
 * and its default. A new colour therefore needs a member and a table row, and no change to the
 * methods.
 */
#include "skin/TspSkinColors.h"

#include "vcl/TCustomIniFile.h"

namespace
{
const char* const Section = "SKINCOLORS";

struct TColorKey
{
    const char* Name;
    int TspSkinColors::*Member;
    // Blue is the high byte, so 0x800000 is a dark blue, not a red.
    int Default;
};

// Defaults: the classic system colours.
const TColorKey ColorKeys[] = {
    {"cBtnFace", &TspSkinColors::cBtnFace, 0xC0C0C0},
    {"cBtnText", &TspSkinColors::cBtnText, 0x000000},
    {"cWindow", &TspSkinColors::cWindow, 0xFFFFFF},
    {"cWindowText", &TspSkinColors::cWindowText, 0x000000},
    {"cHighLight", &TspSkinColors::cHighLight, 0x800000},
    {"cHighLightText", &TspSkinColors::cHighLightText, 0xFFFFFF},
    {"cBtnHighLight", &TspSkinColors::cBtnHighLight, 0xFFFFFF},
    {"cBtnShadow", &TspSkinColors::cBtnShadow, 0x808080},
    {"cBtnDkShadow", &TspSkinColors::cBtnDkShadow, 0x404040},
    {"cBtnLight", &TspSkinColors::cBtnLight, 0xDFDFDF},
    {"cGrayText", &TspSkinColors::cGrayText, 0x808080},
};
} // namespace

TspSkinColors::TspSkinColors()
{
    SetDefaults();
}

void TspSkinColors::SetDefaults()
{
    for (const TColorKey& K : ColorKeys)
        this->*K.Member = K.Default;
}

void TspSkinColors::LoadFromFile(const TCustomIniFile* IniFile)
{
    // A key that is absent from the section yields its default, so no colour keeps a value from
    // the skin loaded before.
    for (const TColorKey& K : ColorKeys)
        this->*K.Member = IniFile->ReadInteger(Section, K.Name, K.Default);
}

void TspSkinColors::SaveToFile(TCustomIniFile* IniFile) const
{
    IniFile->EraseSection(Section);
    for (const TColorKey& K : ColorKeys)
        IniFile->WriteInteger(Section, K.Name, this->*K.Member);
}

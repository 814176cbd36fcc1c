#pragma once
// Kind "bitlabel": a text drawn from a picture of its symbols, each symbolwidth x symbolheight, in
// the order of "symbols".

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinBitLabelControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinBitLabelControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    int SymbolWidth = 0;
    int SymbolHeight = 0;
    String Symbols;
};

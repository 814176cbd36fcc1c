#pragma once
// The language data module: created first at start-up, before any window. It picks the language
// file and the language from the machine-wide settings of the program key and loads every
// language of the file into LangDispatcher, to which every window's translating component links.
//   "PathToExe" (text, default: the running program's full path): its extension replaced by
//   ".sib", or ".sil" when there is no such file, names the language file;
//   "CurLang" (integer, default 0): the language shown, counted from 0; a number at or beyond the
//   file's languages (or below 0) shows the first.
// Without a language file the windows keep their own (English) texts.
//
// The splash window (ShowSplash/HideSplash) needs forms and comes with them.

#include "vcl/TComponent.h"

class TsiLang;
class TsiLangDispatcher;

class TLanguageData : public TComponent
{
public:
    explicit TLanguageData(TComponent* AOwner);
    ~TLanguageData() override;

    TsiLangDispatcher* LangDispatcher() const { return FLangDispatcher; }
    // The module's own translating component.
    TsiLang* siLang() const { return FsiLang; }

    // The program key under the machine and user hives.
    static const char* const ProgramKey;

private:
    // Picks the language file and the language from the machine settings and loads them.
    void LoadLanguages();

    TsiLangDispatcher* FLangDispatcher;
    TsiLang* FsiLang;
};

// The one instance while it lives, set when its constructor has finished; null otherwise.
extern TLanguageData* LanguageData;

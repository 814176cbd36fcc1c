#pragma once
// The program's one language dispatcher: it holds every language of the language file and the
// active one. Switching the language tells every linked TsiLang component (which re-translates
// its form) and then raises OnChangeLanguage.

#include "lang/TsiLanguageFile.h"
#include "vcl/Closure.h"
#include "vcl/TComponent.h"

#include <vector>

class TsiLang;

class TsiLangDispatcher : public TComponent
{
public:
    explicit TsiLangDispatcher(TComponent* AOwner);
    ~TsiLangDispatcher() override;

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    // Loads every language of a language file (".sib" compact, otherwise text). A file that
    // cannot be read leaves no languages; the error is raised to the caller.
    void LoadAllFromFile(const String& FileName);

    int NumOfLanguages() const { return FFile.LanguageCount(); }
    // Names of the languages in file order.
    const std::vector<String>& LangNames() const { return FFile.Languages(); }
    // The active language, counted from 1.
    int ActiveLanguage() const { return FActiveLanguage; }
    // Numbers outside 1..NumOfLanguages select language 1.
    void SetActiveLanguage(int Value);

    const TsiLanguageFile& LanguageFile() const { return FFile; }
    // The file's text for the active language; false when it has none.
    bool FindText(const String& Section, const String& Key, String& Text) const;

    TNotifyEvent OnChangeLanguage;

private:
    friend class TsiLang;
    void Link(TsiLang* Lang);
    void Unlink(TsiLang* Lang);

    String FFileName;
    TsiLanguageFile FFile;
    int FActiveLanguage = 1;
    std::vector<TsiLang*> FLangs;
};

/*
 * Keeps a language table, the number of the active language and a list of linked TsiLang pointers.
 * Loading replaces the table but translates nothing; the linked components are told only when
 * SetActiveLanguage runs.
 */
#include "lang/TsiLangDispatcher.h"

#include "lang/TsiLang.h"

#include <algorithm>

TsiLangDispatcher::TsiLangDispatcher(TComponent* AOwner) : TComponent(AOwner) {}

TsiLangDispatcher::~TsiLangDispatcher()
{
    // Walks a copy, so a call that ends in Unlink can erase from FLangs without upsetting this
    // loop.
    const std::vector<TsiLang*> Langs = FLangs;
    for (TsiLang* L : Langs)
        L->SetLangDispatcher(nullptr);
}

void TsiLangDispatcher::LoadAllFromFile(const String& FileName)
{
    // Dropped before the read: if LoadFromFile throws, no languages remain, while FFileName keeps
    // its former value.
    FFile.Clear();
    TsiLanguageFile File;
    File.LoadFromFile(FileName);
    FFile = std::move(File);
    FFileName = FileName;
    if (FActiveLanguage > NumOfLanguages())
        FActiveLanguage = 1;
}

void TsiLangDispatcher::SetActiveLanguage(int Value)
{
    FActiveLanguage = Value >= 1 && Value <= NumOfLanguages() ? Value : 1;
    // Translate may link or unlink components, so the loop runs over a copy and skips those no
    // longer in FLangs.
    const std::vector<TsiLang*> Langs = FLangs;
    for (TsiLang* L : Langs)
        if (std::find(FLangs.begin(), FLangs.end(), L) != FLangs.end())
            L->Translate();
    if (OnChangeLanguage)
        OnChangeLanguage(this);
}

bool TsiLangDispatcher::FindText(const String& Section, const String& Key, String& Text) const
{
    // The active language counts from 1, the table's columns from 0.
    return FFile.Find(Section, Key, FActiveLanguage - 1, Text);
}

void TsiLangDispatcher::Link(TsiLang* Lang)
{
    if (std::find(FLangs.begin(), FLangs.end(), Lang) == FLangs.end())
        FLangs.push_back(Lang);
}

void TsiLangDispatcher::Unlink(TsiLang* Lang)
{
    FLangs.erase(std::remove(FLangs.begin(), FLangs.end(), Lang), FLangs.end());
}

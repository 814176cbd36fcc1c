#pragma once
// The texts of every language of the program, as a language file holds them.
//
// Text form (".sil", UTF-8):
//   ; a comment line
//   [Languages]
//   Names=English<TAB>Deutsch            one column per language, separated by TAB characters
//   [frmAbout]                           a form: its texts by key
//   IDS_1=English text<TAB>German text
//   [frmAbout.btnClose]                  a component of a form: its properties
//   Caption=Close<TAB>Schliessen
//   Hint=Closes the window<TAB>...
// In a text "\t" stands for a TAB, "\n" for a line break and "\\" for a backslash. An empty or
// missing column means the language has no text of its own there: the form's text is shown.
// Section names and keys are matched exactly.
//
// Compact form (".sib"): the bytes "QELSIB1" and a zero byte, then, as 32-bit little-endian
// counts followed by UTF-8 strings each prefixed with its 32-bit length: the language names;
// the number of sections; per section its name, its number of keys and per key the key and one
// text per language.

#include "vcl/System.h"

#include <cstdint>
#include <map>
#include <vector>

class TsiLanguageFile
{
public:
    // Every language of a program takes well under a megabyte.
    static constexpr std::uint64_t MaxFileSize = 16ULL << 20;

    // Reads a ".sib" file when the name ends in ".sib", the text form otherwise. Raises the class
    // library's EFOpenError for a missing file and EReadError for one that is damaged, no regular
    // file (a pipe, a device: never waited for) or larger than MaxFileSize (not read).
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName) const;
    void LoadFromText(const String& Text);
    String SaveToText() const;
    void LoadFromCompact(const String& Bytes);
    String SaveToCompact() const;

    int LanguageCount() const { return static_cast<int>(FLanguages.size()); }
    const std::vector<String>& Languages() const { return FLanguages; }
    void SetLanguages(std::vector<String> Names) { FLanguages = std::move(Names); }

    // The text of a key in a section for a language (0-based); false when there is none.
    bool Find(const String& Section, const String& Key, int Language, String& Text) const;
    void SetText(const String& Section, const String& Key, int Language, const String& Text);
    // Sections in name order and the keys of one section.
    std::vector<String> Sections() const;
    std::vector<String> Keys(const String& Section) const;
    void Clear();

private:
    std::vector<String> FLanguages;
    std::map<String, std::map<String, std::vector<String>>> FSections;
};

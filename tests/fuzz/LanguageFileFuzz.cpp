// Feeds arbitrary bytes to the language file reader in both its forms: as the text form (".sil")
// and as the compact form (".sib"). What a form reads is looked up as the forms do (every key of
// every section in every language, and one language past the last), written in the same form and
// read back: from then on the file must stay as it is, byte for byte (what the compact form read
// also settles in the text form, once written in it). A damaged file may only raise the class
// library's read error.
#include "FuzzCheck.h"
#include "lang/TsiLanguageFile.h"
#include "vcl/EReadError.h"

#include <cstddef>
#include <cstdint>

namespace
{
void LookUpEverything(const TsiLanguageFile& File)
{
    String Text;
    for (const String& Section : File.Sections())
        for (const String& Key : File.Keys(Section))
            for (int Language = -1; Language <= File.LanguageCount(); ++Language)
                File.Find(Section, Key, Language, Text);
}

// Writing what was read, then reading and writing that again, gives the same file.
void CheckSettles(const TsiLanguageFile& File, String (TsiLanguageFile::*Save)() const,
                  void (TsiLanguageFile::*Load)(const String&))
{
    const String Once = (File.*Save)();
    TsiLanguageFile Again;
    (Again.*Load)(Once);
    fuzz::Check((Again.*Save)() == Once, "a language file written and read back is written the same");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const String Bytes(reinterpret_cast<const char*>(Data), Size);
    TsiLanguageFile Text;
    Text.LoadFromText(Bytes);
    LookUpEverything(Text);
    CheckSettles(Text, &TsiLanguageFile::SaveToText, &TsiLanguageFile::LoadFromText);

    TsiLanguageFile Compact;
    try
    {
        Compact.LoadFromCompact(Bytes);
    }
    catch (const EReadError&)
    {
        fuzz::Check(Compact.LanguageCount() == 0 && Compact.Sections().empty(),
                    "a damaged file leaves nothing half read");
        return 0;
    }
    LookUpEverything(Compact);
    CheckSettles(Compact, &TsiLanguageFile::SaveToCompact, &TsiLanguageFile::LoadFromCompact);
    // Names the text form cannot hold (a line break, "=" in a key) change once on the way.
    TsiLanguageFile AsText;
    AsText.LoadFromText(Compact.SaveToText());
    CheckSettles(AsText, &TsiLanguageFile::SaveToText, &TsiLanguageFile::LoadFromText);
    return 0;
}

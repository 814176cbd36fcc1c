/*
 * Holds a skin as its text plus a list of decoded pictures, and moves it to and from an archive
 * file. The text's picture section gives a count and one file name per index, and that index is
 * the picture's place in the list. Loading builds everything in locals and replaces the fields
 * last; SetSkin rewrites the picture section to fit the list it is given.
 */
#include "skin/TspCompressedStoredSkin.h"

#include "gdi/RasterImage.h"
#include "skin/EspSkinError.h"
#include "skin/SkinArchive.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TMemIniFile.h"

namespace
{
const char* const PicturesSection = "PICTURES";

// Marked noreturn because callers rely on the throw: the code after a failed check uses the value
// that was checked.
[[noreturn]] void Fail(const String& FileName, const String& Cause)
{
    throw EspSkinError("Skin file \"" + FileName + "\" cannot be used: " + Cause);
}
} // namespace

TspCompressedStoredSkin::TspCompressedStoredSkin(TComponent* AOwner) : TComponent(AOwner) {}

void TspCompressedStoredSkin::LoadFromCompressedFile(const String& FileName)
{
    const skin::SkinArchiveContents Contents = skin::ReadSkinArchive(FileName);
    TMemIniFile Ini("");
    Ini.SetText(Contents.SkinText);
    // An absent count reads as 0, which gives a skin without pictures.
    const int Count = Ini.ReadInteger(PicturesSection, "count", 0);
    if (Count < 0)
        Fail(FileName, "the skin text names a negative number of pictures");
    std::vector<TspSkinPicture> Pictures;
    for (int I = 0; I < Count; ++I)
    {
        const String Name = Ini.ReadString(PicturesSection, IntToStr(I), String());
        const auto It = Contents.Files.find(Name);
        if (Name.empty() || It == Contents.Files.end())
            Fail(FileName, "the picture \"" + Name + "\" that the skin text names is missing");
        try
        {
            Pictures.push_back(TspSkinPicture::FromPng(It->second.data(), It->second.size()));
        }
        catch (const gdi::ImageCodecError& E)
        {
            Fail(FileName, "the picture \"" + Name + "\" is damaged (" + E.what() + ")");
        }
    }
    // Reached only when each named picture has been decoded; a throw before this point leaves the
    // held skin as it was.
    FSkinText = Contents.SkinText;
    FPictures = std::move(Pictures);
    FFileName = FileName;
}

void TspCompressedStoredSkin::SaveToCompressedFile(const String& FileName) const
{
    skin::SkinArchiveContents Contents;
    Contents.SkinText = FSkinText;
    for (size_t I = 0; I < FPictures.size(); ++I)
        Contents.Files["picture" + IntToStr(static_cast<int>(I)) + ".png"] = FPictures[I].ToPng();
    skin::WriteSkinArchive(FileName, Contents);
}

void TspCompressedStoredSkin::SetSkin(const String& SkinText, std::vector<TspSkinPicture> Pictures)
{
    TMemIniFile Ini("");
    Ini.SetText(SkinText);
    // Erased first, or a longer old list would leave stale entries: going from 5 pictures to 2
    // would keep keys 2 to 4.
    Ini.EraseSection(PicturesSection);
    Ini.WriteInteger(PicturesSection, "count", static_cast<int>(Pictures.size()));
    for (size_t I = 0; I < Pictures.size(); ++I)
        Ini.WriteString(PicturesSection, IntToStr(static_cast<int>(I)),
                        "picture" + IntToStr(static_cast<int>(I)) + ".png");
    FSkinText = Ini.Text();
    // Moved last, since the count and the names above still need the list's size.
    FPictures = std::move(Pictures);
}

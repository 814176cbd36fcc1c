// Feeds arbitrary bytes to the skin reader as a stored skin, read by name as the program reads its
// skins, with the program's record kinds registered. The first byte chooses what the rest is:
// even, the archive file itself (its zip structure, names, sizes and checksums); odd, the entries
// of an archive that the skin writer makes of it, so that the skin text and its pictures are
// reached past the checksums: the parts are cut at each PartMark, the first is "skin.ini", the
// others "picture0.png", "picture1.png", ... A skin that cannot be used may only raise the skin's
// own error; every record of one that loads is drawn at a control's size, as the skinned controls
// draw them.
#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "controls/SkinDataKinds.h"
#include "skin/EspSkinError.h"
#include "skin/SkinArchive.h"
#include "skin/SkinImage.h"
#include "skin/TspDataSkinCustomControl.h"
#include "skin/TspSkinData.h"
#include "vcl/SysUtilsConvert.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
constexpr std::string_view PartMark = "\n--skin-part--\n";

std::string ArchiveOfParts(std::string_view Parts)
{
    skin::SkinArchiveContents Contents;
    std::size_t End = Parts.find(PartMark);
    Contents.SkinText = String(Parts.substr(0, End));
    for (int Picture = 0; End != std::string_view::npos; ++Picture)
    {
        Parts.remove_prefix(End + PartMark.size());
        End = Parts.find(PartMark);
        const std::string_view Bytes = Parts.substr(0, End);
        Contents.Files["picture" + IntToStr(Picture) + ".png"].assign(Bytes.begin(), Bytes.end());
    }
    const std::string Path = fuzz::ScratchFolder() + "/parts.ini";
    skin::WriteSkinArchive(Path, Contents);
    return Path;
}

void DrawRecords(const TspSkinData& Skin)
{
    for (int I = 0; I < Skin.CtrlCount(); ++I)
    {
        const auto* Record = dynamic_cast<const TspDataSkinCustomControl*>(Skin.CtrlList(I));
        const TspSkinPicture* Picture = Record ? Skin.Picture(Record->PictureIndex) : nullptr;
        if (!Picture)
            continue;
        TspSkinPicture Drawn;
        CreateSkinControlImage(*Record, *Picture, 37, 23, Drawn);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    static const bool KindsRegistered = (RegisterQELSkinDataKinds(), true);
    (void)KindsRegistered;
    if (Size == 0)
        return 0;
    const std::string_view Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    const std::string Path = Data[0] % 2 == 0 ? fuzz::WriteScratchFile("skin.ini", Data + 1, Size - 1)
                                              : ArchiveOfParts(Rest);
    TspSkinData Skin(nullptr);
    try
    {
        Skin.LoadFromCompressedFile(Path);
    }
    catch (const EspSkinError&)
    {
        fuzz::Check(Skin.Empty(), "a skin that cannot be used leaves the one held before");
        return 0;
    }
    DrawRecords(Skin);
    return 0;
}

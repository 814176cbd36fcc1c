#include "skin/SkinArchive.h"

#include "skin/EspSkinError.h"
#include "win/RegularFile.h"

#include <zip.h>

#include <memory>

namespace skin
{
namespace
{
struct ZipDiscard
{
    void operator()(zip_t* Z) const { zip_discard(Z); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* F) const { zip_fclose(F); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

String ZipErrorText(int Code)
{
    zip_error_t Error;
    zip_error_init_with_code(&Error, Code);
    String Text = zip_error_strerror(&Error);
    zip_error_fini(&Error);
    return Text;
}

[[noreturn]] void Fail(const String& FileName, const String& Cause)
{
    throw EspSkinError("Skin file \"" + FileName + "\" cannot be used: " + Cause);
}

// A skin's text is a few kilobytes and its pictures are small: an entry, and all entries together,
// larger than these are refused before anything of their size is allocated; so is an archive file
// larger than all its entries may be together.
constexpr std::uint64_t MaxEntrySize = 64ULL << 20;
constexpr std::uint64_t MaxArchiveContents = 256ULL << 20;

// Whether an entry's sizes can be true of an archive file of FileSize bytes: its stored data lies
// inside the file, and the data it unpacks to comes out of that (stored as is, or deflated at
// most 1032 to 1); other methods are only held to the cap.
bool SizesFitTheFile(const zip_stat_t& Stat, std::uint64_t FileSize)
{
    constexpr std::uint64_t MaxDeflateRatio = 1032;
    if (!(Stat.valid & ZIP_STAT_COMP_SIZE) || !(Stat.valid & ZIP_STAT_COMP_METHOD) || Stat.comp_size > FileSize)
        return false;
    if (Stat.comp_method == ZIP_CM_STORE)
        return Stat.size == Stat.comp_size;
    if (Stat.comp_method == ZIP_CM_DEFLATE)
        return Stat.size <= Stat.comp_size * MaxDeflateRatio;
    return true;
}

std::vector<std::uint8_t> ReadEntry(zip_t* Archive, zip_uint64_t Index, const String& FileName, const String& Name,
                                    std::uint64_t FileSize, std::uint64_t& Budget)
{
    zip_stat_t Stat;
    zip_stat_init(&Stat);
    if (zip_stat_index(Archive, Index, 0, &Stat) != 0 || !(Stat.valid & ZIP_STAT_SIZE) ||
        !SizesFitTheFile(Stat, FileSize))
        Fail(FileName, "the entry \"" + Name + "\" is damaged");
    if (Stat.size > MaxEntrySize || Stat.size > Budget)
        Fail(FileName, "the entry \"" + Name + "\" is too large");
    Budget -= Stat.size;
    ZipFilePtr File(zip_fopen_index(Archive, Index, 0));
    if (!File)
        Fail(FileName, "the entry \"" + Name + "\" cannot be opened (" + zip_strerror(Archive) + ")");
    std::vector<std::uint8_t> Data(static_cast<size_t>(Stat.size));
    zip_uint64_t Done = 0;
    while (Done < Stat.size)
    {
        const zip_int64_t N = zip_fread(File.get(), Data.data() + Done, Stat.size - Done);
        if (N < 0)
            Fail(FileName, "the entry \"" + Name + "\" is damaged (" + zip_file_strerror(File.get()) + ")");
        if (N == 0)
            Fail(FileName, "the entry \"" + Name + "\" is cut short");
        Done += static_cast<zip_uint64_t>(N);
    }
    // Reading past the end makes libzip compare the checksum.
    std::uint8_t Extra;
    if (zip_fread(File.get(), &Extra, 1) != 0)
        Fail(FileName, "the entry \"" + Name + "\" is damaged (" + zip_file_strerror(File.get()) + ")");
    return Data;
}
} // namespace

SkinArchiveContents ReadSkinArchive(const String& FileName)
{
    // The archive is read whole first, only when it is a regular file within the cap: a pipe or a
    // device in its place cannot hold the program up.
    const Files::RegularFile File = Files::RegularFile::Read(FileName, MaxArchiveContents);
    if (File.GetStatus() == Files::RegularFile::Status::Missing)
        Fail(FileName, "the file does not exist");
    if (!File.Ok())
        Fail(FileName, "the archive cannot be read (" + File.Reason() + ")");
    const String& Bytes = File.Bytes();
    zip_error_t SourceError;
    zip_error_init(&SourceError);
    zip_source_t* Source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &SourceError);
    if (!Source)
    {
        const String Text = zip_error_strerror(&SourceError);
        zip_error_fini(&SourceError);
        Fail(FileName, "the archive cannot be read (" + Text + ")");
    }
    ZipPtr Archive(zip_open_from_source(Source, ZIP_RDONLY | ZIP_CHECKCONS, &SourceError));
    if (!Archive)
    {
        const int Code = zip_error_code_zip(&SourceError);
        zip_error_fini(&SourceError);
        zip_source_free(Source);
        if (Code == ZIP_ER_NOZIP)
            Fail(FileName, "it is not a skin archive or it is cut short");
        Fail(FileName, "the archive is damaged (" + ZipErrorText(Code) + ")");
    }
    zip_error_fini(&SourceError);
    const std::uint64_t FileSize = Bytes.size();
    std::uint64_t Budget = MaxArchiveContents;
    SkinArchiveContents Contents;
    bool HasText = false;
    const zip_int64_t Count = zip_get_num_entries(Archive.get(), 0);
    for (zip_int64_t I = 0; I < Count; ++I)
    {
        const char* RawName = zip_get_name(Archive.get(), static_cast<zip_uint64_t>(I), 0);
        if (!RawName)
            Fail(FileName, "an entry name is damaged");
        const String Name = RawName;
        if (!Name.empty() && Name.back() == '/')
            continue;
        std::vector<std::uint8_t> Data = ReadEntry(Archive.get(), static_cast<zip_uint64_t>(I), FileName, Name,
                                                   FileSize, Budget);
        if (Name == SkinTextEntry)
        {
            Contents.SkinText.assign(Data.begin(), Data.end());
            HasText = true;
        }
        else
            Contents.Files[Name] = std::move(Data);
    }
    if (!HasText)
        Fail(FileName, String("the skin text \"") + SkinTextEntry + "\" is missing");
    return Contents;
}

void WriteSkinArchive(const String& FileName, const SkinArchiveContents& Contents)
{
    int Code = 0;
    ZipPtr Archive(zip_open(FileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Code));
    if (!Archive)
        Fail(FileName, "the file cannot be written (" + ZipErrorText(Code) + ")");
    auto Add = [&](const String& Name, const void* Data, size_t Size) {
        zip_source_t* Source = zip_source_buffer(Archive.get(), Data, Size, 0);
        if (!Source)
            Fail(FileName, String("the entry cannot be written (") + zip_strerror(Archive.get()) + ")");
        if (zip_file_add(Archive.get(), Name.c_str(), Source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
        {
            zip_source_free(Source);
            Fail(FileName, String("the entry cannot be written (") + zip_strerror(Archive.get()) + ")");
        }
    };
    Add(SkinTextEntry, Contents.SkinText.data(), Contents.SkinText.size());
    for (const auto& [Name, Data] : Contents.Files)
        Add(Name, Data.data(), Data.size());
    // zip_close writes a temporary file and renames it over the old one; the buffers above stay
    // alive until then.
    if (zip_close(Archive.get()) != 0)
        Fail(FileName, String("the file cannot be written (") + zip_strerror(Archive.get()) + ")");
    (void)Archive.release();
}
} // namespace skin

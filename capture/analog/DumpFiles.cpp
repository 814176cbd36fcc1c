/*
 * Opens, writes and closes the dump files, held in one slot per kind; a null slot means not open,
 * and Write drops its data.
 */
#include "analog/DumpFiles.h"

#include "common/MTConverter.h"
#include "media/core/QELDurnak3.h"

namespace analog
{
void DumpFiles::Open(const std::string& base, long streamKind, long codecType)
{
    Close();
    Kind video = Mpg;
    const char* extension = ".mpg";
    switch (streamKind)
    {
    case MT_STREAM_PROGRAM:
        break;
    case MT_STREAM_TRANSPORT:
        video = Ts;
        extension = ".ts";
        break;
    case MT_STREAM_DV:
        video = Dv;
        extension = ".dv";
        break;
    default:
        // Other stream kinds keep ".mpg" unless the codec is uncompressed.
        if (codecType == QEL_CODEC_UNCOMPRESSED)
        {
            video = VRaw;
            extension = ".vraw";
        }
        break;
    }
    // Base "run" with a transport stream gives "run.ts" and "run.ts.araw".
    const std::string videoName = base + extension;
    FFiles[video] = std::fopen(videoName.c_str(), "wb");
    FFiles[ARaw] = std::fopen((videoName + ".araw").c_str(), "wb");
}

void DumpFiles::Write(Kind kind, const BYTE* bytes, std::size_t length)
{
    if (FFiles[kind] && bytes && length)
        std::fwrite(bytes, 1, length, FFiles[kind]);
}

void DumpFiles::Close()
{
    for (std::FILE*& file : FFiles)
        if (file)
        {
            std::fclose(file);
            // Lets Close run again, as Open and the destructor do.
            file = nullptr;
        }
}
} // namespace analog

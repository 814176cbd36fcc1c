/*
 * Sets the defaults of a video format and derives a codec's display name. The name comes from the
 * FourCC when the table lists it, else from the internal codec type, so a known type still names
 * an unlisted FourCC.
 */
#include "media/core/CQELVideoFormat.h"

#include "com/ObjectMap.h"
#include "media/core/QELOstrel3.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELVideoFormat, CQELVideoFormat);

HRESULT CQELVideoFormat::SetDefaultProperties()
{
    FWidth = 720;
    FHeight = 576;
    FAspectX = 4;
    FAspectY = 3;
    FFrameRate = 25.0;
    FColorSpace = QEL_CS_YUY2;
    FCodecType = QEL_CODEC_UNCOMPRESSED;
    FBitrate = 0;
    // FourCC 0 leaves the name to the codec type, here "Uncompressed".
    FFourCC = 0;
    return S_OK;
}

std::string CQELVideoFormat::CodecNameOf(LONG fourcc, LONG codecType)
{
    struct Name
    {
        LONG FourCC;
        const char* Text;
    };
    static const Name names[] = {
        {QelFourCC("MPG2"), "MPEG-2 Video"}, {QelFourCC("MPG1"), "MPEG-1 Video"}, {QelFourCC("MJPG"), "MJPEG"},
        {QelFourCC("DIVX"), "DivX"},         {QelFourCC("DX50"), "DivX 5"},       {QelFourCC("dvsd"), "DV"},
        {QelFourCC("H264"), "H.264"},        {QelFourCC("MP4S"), "MPEG-4 Video"}, {QelFourCC("XVID"), "Xvid"},
        {QelFourCC("H263"), "H.263"},        {QelFourCC("MPG4"), "MPEG-4 Video"},
    };
    // Compared as whole numbers, so the letter case of a FourCC matters.
    for (const Name& n : names)
        if (n.FourCC == fourcc)
            return n.Text;
    switch (codecType)
    {
    case QEL_CODEC_MPEG2:
        return "MPEG-2 Video";
    case QEL_CODEC_UNCOMPRESSED:
        return "Uncompressed";
    case QEL_CODEC_DV:
        return "DV";
    case QEL_CODEC_MJPEG:
        return "MJPEG";
    case QEL_CODEC_DIVX:
        return "DivX";
    default:
        // Both at 0 means nothing was set, which gives an empty name rather than "Unknown".
        return fourcc == 0 && codecType == 0 ? "" : "Unknown";
    }
}

HRESULT CQELVideoFormat::get_CodecName(BSTR* name)
{
    return com::Out(name, CodecNameOf(FFourCC, FCodecType));
}

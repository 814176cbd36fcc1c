#pragma once
// The image file: writes a picture of the media core into a file.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

// Image file formats of SaveImage2.
constexpr LONG QEL_IMAGE_BMP = 1;

struct IBrolig3 : IUnknown
{
    // Writes the uncompressed frame (IQELUncompressedVideoFrame) to path in the given format;
    // success is false (and no file is left) when it cannot.
    virtual HRESULT STDMETHODCALLTYPE SaveImage2(IUnknown* frame, LONG format, BSTR path, VARIANT_BOOL* success) = 0;
};
QEL_DECLARE_IID(IBrolig3, "{E3B07A09-8731-40E0-9AF5-0B045F62098E}");

inline constexpr CLSID CLSID_Brolig3 = com::MakeGuid("{4589E57B-8C1F-4EC2-B73A-BF7F8D00E9D6}");

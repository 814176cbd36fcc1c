#pragma once
// What the catalogue tests share: a COM apartment for the test, a recording image-transform
// object, solid-colour pictures, and a fresh folder for presets files.

#include "com/Apartment.h"
#include "com/ComObject.h"
#include "media/image/QELHarnet3.h"
#include "utils/VS3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace catalogue_tests
{
struct ComScope
{
    // SUCCEEDED also accepts S_FALSE, which reports an apartment already set up on this thread;
    // that result needs its matching CoUninitialize as well.
    ComScope() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    ~ComScope() { CoUninitialize(); }
};

// A bitmap of one colour.
inline std::unique_ptr<TBitmap> SolidBitmap(int W, int H, TColor Color)
{
    auto B = std::make_unique<TBitmap>();
    B->SetSize(W, H);
    B->Canvas()->Brush()->SetColor(Color);
    B->Canvas()->FillRect(TRect(0, 0, W, H));
    return B;
}

// Records every call as text ("SetSource(0)", "SetTime(101)", "SetXml(<script>)", "Transform",
// "GetResult(0)"); accepts scripts unless told otherwise and hands out a 2 x 2 frame.
class CRecordingTransforms : public ComObjectRoot, public ICorliths
{
public:
    using Interfaces = InterfaceList<ICorliths>;

    HRESULT STDMETHODCALLTYPE SetXml(BSTR xml, VARIANT_BOOL* success) override
    {
        // The script is logged before the verdict, so refused scripts appear too. A refusal comes
        // back through success with S_OK as the return value.
        Calls.push_back("SetXml(" + com::BstrToString(xml) + ")");
        Scripts.push_back(com::BstrToString(xml));
        *success = AcceptScripts ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTime(double time) override
    {
        Calls.push_back("SetTime(" + std::to_string(static_cast<long>(time)) + ")");
        Times.push_back(static_cast<long>(std::lround(time)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSource(LONG index, VARIANT) override
    {
        Calls.push_back("SetSource(" + std::to_string(index) + ")");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResult(LONG index, VARIANT* picture) override
    {
        Calls.push_back("GetResult(" + std::to_string(index) + ")");
        // Sixteen zero bytes make the 2 x 2 frame, at four bytes per pixel.
        const BYTE Pixels[16] = {};
        IUnknown* Frame = nullptr;
        if (!VS3::ByteArrayToVideoData(Pixels, 2, 2, &Frame, false))
            return E_FAIL;
        // The frame's reference passes to the caller through the variant, so clearing the variant
        // is what releases it.
        picture->vt = VT_UNKNOWN;
        picture->punkVal = Frame;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Transform(VARIANT_BOOL* success) override
    {
        Calls.push_back("Transform");
        *success = VARIANT_TRUE;
        return S_OK;
    }

    bool AcceptScripts = true;
    std::vector<std::string> Calls;
    std::vector<std::string> Scripts;
    std::vector<long> Times;
};

// A fresh folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        // The process id separates test programs running at once, and the counter separates
        // folders within one of them.
        FPath = std::filesystem::temp_directory_path() /
                ("qel-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
        // An earlier process with the same id may have left a folder behind, so it is emptied
        // first.
        std::filesystem::remove_all(FPath);
        std::filesystem::create_directories(FPath);
    }
    ~TempFolder()
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code Error;
        std::filesystem::remove_all(FPath, Error);
    }
    std::string File(const std::string& Name) const { return (FPath / Name).string(); }
    const std::filesystem::path& Path() const { return FPath; }

private:
    static int& Counter()
    {
        static int Value = 0;
        return Value;
    }
    std::filesystem::path FPath;
};
} // namespace catalogue_tests

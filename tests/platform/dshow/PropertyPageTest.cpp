// The filters' property pages: every page a filter lists is made by its id and reads that filter;
// the encoder's page takes only bit rates the encoder has, writes them at Apply, and the running
// program stream carries the new rate in its next sequence header.
#include <gtest/gtest.h>

#include "GrabberConsumer.h"
#include "GraphRig.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/PropertyPages.h"
#include "com/TaskMemory.h"
#include "dshow/analog/EncoderApi.h"
#include "dshow/analog/PropertyPageIds.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/graph/DeviceGuids.h"
#include "mpeg/SequenceHeader.h"
#include "win/FakeClock.h"

#include <string>
#include <vector>

using namespace dshow_test;

namespace
{
class PropertyPages : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }

    WinKernel::FakeClock FClock;
};

// Counts what a page tells its site.
class CountingSite : public ComObjectRoot, public IPropertyPageSite
{
public:
    using Interfaces = InterfaceList<IPropertyPageSite>;
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) override
    {
        Dirty += (dwFlags & PROPPAGESTATUS_DIRTY) ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLocaleID) override
    {
        *pLocaleID = 0;
        return S_OK;
    }
    int Dirty = 0;
};

std::vector<CLSID> ListedPages(IBaseFilter* filter)
{
    ComPtr<ISpecifyPropertyPages> specify;
    CAUUID ids{};
    if (!filter || FAILED(filter->QueryInterface(IID_PPV_ARGS(&specify))) || FAILED(specify->GetPages(&ids)))
        return {};
    std::vector<CLSID> pages(ids.pElems, ids.pElems + ids.cElems);
    CoTaskMemFree(ids.pElems);
    return pages;
}

ComPtr<IPropertyPage> PageFor(const CLSID& id, IUnknown* filter)
{
    ComPtr<IPropertyPage> page;
    if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page))))
        return nullptr;
    IUnknown* objects[] = {filter};
    if (FAILED(page->SetObjects(1, objects)))
        return nullptr;
    return page;
}

std::string FieldValue(IPropertyPage* page, ULONG index)
{
    BSTR label = nullptr, value = nullptr;
    if (FAILED(page->GetField(index, &label, &value, nullptr)))
        return "?";
    std::string text = value ? value : "";
    SysFreeString(label);
    SysFreeString(value);
    return text;
}

// The bit rate field of each sequence header in a video stream, in units of 400 bit/s.
std::vector<unsigned> SequenceBitRates(const std::vector<BYTE>& bytes)
{
    std::vector<unsigned> rates;
    const BYTE* at = bytes.data();
    const BYTE* end = bytes.data() + bytes.size();
    while (const BYTE* header = mpeg::FindSequenceHeader(at, static_cast<std::size_t>(end - at)))
    {
        if (end - header < 12)
            break;
        rates.push_back((unsigned{header[8]} << 10) | (unsigned{header[9]} << 2) | (header[10] >> 6));
        at = header + 4;
    }
    return rates;
}
} // namespace

TEST_F(PropertyPages, EveryListedPageReadsItsFilter)
{
    struct Device
    {
        const GUID* Category;
        std::string Name;
    };
    for (const Device& d :
         {Device{&AM_KSCATEGORY_TVTUNER, Ps + " TV Tuner"}, Device{&CLSID_VideoInputDeviceCategory, Ps},
          Device{&KSCATEGORY_ENCODER, Ps + " MPEG Encoder"}, Device{&AM_KSCATEGORY_TVAUDIO, Ps + " TV Audio"},
          Device{&CLSID_VideoInputDeviceCategory, "Brindle Desk Camera"},
          Device{&CLSID_AudioInputDeviceCategory, "Live Source Audio"}})
    {
        SCOPED_TRACE(d.Name);
        ComPtr<IBaseFilter> filter = BindDevice(*d.Category, d.Name);
        ASSERT_TRUE(filter);
        const std::vector<CLSID> ids = ListedPages(filter.Get());
        ASSERT_FALSE(ids.empty());
        for (const CLSID& id : ids)
        {
            ComPtr<IPropertyPage> page = PageFor(id, filter.Get());
            ASSERT_TRUE(page);
            PROPPAGEINFO info{};
            ASSERT_EQ(page->GetPageInfo(&info), S_OK);
            EXPECT_STRNE(info.pszTitle, "");
            EXPECT_GT(info.size.cx, 0);
            CoTaskMemFree(info.pszTitle);
            ULONG count = 0;
            EXPECT_EQ(page->GetFieldCount(&count), S_OK);
            EXPECT_GT(count, 0u);
            EXPECT_EQ(page->IsPageDirty(), S_FALSE);
        }
    }
    // A page refuses a filter of another kind; the tuner's page shows the tuned channel.
    ComPtr<IBaseFilter> crossbar = BindDevice(AM_KSCATEGORY_CROSSBAR, Ps + " Crossbar");
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(CoCreateInstance(CLSID_EncoderPropertyPage, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page)), S_OK);
    IUnknown* objects[] = {crossbar.Get()};
    EXPECT_EQ(page->SetObjects(1, objects), E_NOINTERFACE);
    ComPtr<IBaseFilter> tunerFilter = BindDevice(AM_KSCATEGORY_TVTUNER, Ps + " TV Tuner");
    ComPtr<IAMTVTuner> tuner;
    ASSERT_EQ(tunerFilter.As(tuner), S_OK);
    ASSERT_EQ(tuner->put_Channel(7, AMTUNER_SUBCHAN_DEFAULT, AMTUNER_SUBCHAN_DEFAULT), S_OK);
    ComPtr<IPropertyPage> tunerPage = PageFor(CLSID_TVTunerFilterPropertyPage, tunerFilter.Get());
    ASSERT_TRUE(tunerPage);
    EXPECT_EQ(FieldValue(tunerPage.Get(), 2), "7");
}

// The encoder's page: typed bit rates (kbit/s) checked against the encoder's range and step, only
// the rate editable, the change reported to the site and written at Apply.
TEST_F(PropertyPages, EncoderPageTakesOnlyRatesTheEncoderHas)
{
    ComPtr<IBaseFilter> encoder = BindDevice(KSCATEGORY_ENCODER, Ps + " MPEG Encoder");
    ASSERT_TRUE(encoder);
    ComPtr<IPropertyPage> page = PageFor(CLSID_EncoderPropertyPage, encoder.Get());
    ASSERT_TRUE(page);
    ComObject<CountingSite>* site = nullptr;
    ASSERT_EQ(ComObject<CountingSite>::CreateInstance(&site), S_OK);
    ComPtr<IPropertyPageSite> siteRef(site);
    page->SetPageSite(site);
    EXPECT_EQ(FieldValue(page.Get(), 0), "4000");
    EXPECT_EQ(FieldValue(page.Get(), 1), "1000 - 15000");

    struct Case
    {
        const char* Text;
        HRESULT Result;
        const char* Kept;
    };
    for (const Case& c :
         {Case{"999", E_INVALIDARG, "4000"}, Case{"1000", S_OK, "1000"}, Case{"15100", E_INVALIDARG, "1000"},
          Case{"15000", S_OK, "15000"}, Case{"2050", E_INVALIDARG, "15000"}, Case{"abc", E_INVALIDARG, "15000"},
          Case{"", E_INVALIDARG, "15000"}, Case{"-2000", E_INVALIDARG, "15000"}, Case{"2000x", E_INVALIDARG, "15000"},
          Case{" 2500 ", S_OK, "2500"}})
    {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(page->SetFieldValue(0, c.Text), c.Result);
        EXPECT_EQ(FieldValue(page.Get(), 0), c.Kept);
    }
    EXPECT_EQ(page->SetFieldValue(1, "1 - 2"), E_ACCESSDENIED);
    EXPECT_EQ(site->Dirty, 3);

    // Nothing reaches the encoder before Apply.
    ComPtr<IEncoderAPI> api;
    ASSERT_EQ(encoder.As(api), S_OK);
    VARIANT rate;
    VariantInit(&rate);
    ASSERT_EQ(api->GetValue(&ENCAPIPARAM_BITRATE, &rate), S_OK);
    EXPECT_EQ(rate.ulVal, 4000000u);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    ASSERT_EQ(api->GetValue(&ENCAPIPARAM_BITRATE, &rate), S_OK);
    EXPECT_EQ(rate.vt, VT_UI4);
    EXPECT_EQ(rate.ulVal, 2500000u);
    page->SetPageSite(nullptr);
    page->SetObjects(0, nullptr);
}

// A new bit rate reaches the running program stream: its sequence headers carry the encoder's
// maximum rate (1.5 times the rate, in units of 400 bit/s) first for 4 Mbit/s, then for 2 Mbit/s.
TEST_F(PropertyPages, EncoderBitRateReachesTheRunningStream)
{
    GraphRig rig;
    ComPtr<IBaseFilter> capture = rig.Add(CLSID_VideoInputDeviceCategory, Ps);
    ComPtr<IBaseFilter> encoder = rig.Add(KSCATEGORY_ENCODER, Ps + " MPEG Encoder");
    ComPtr<IBaseFilter> grabber = rig.AddGrabber();
    ASSERT_TRUE(capture && encoder && grabber);
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, capture, nullptr, encoder), S_OK);
    ASSERT_EQ(rig.Builder->RenderStream(&PIN_CATEGORY_CAPTURE, nullptr, encoder, nullptr, grabber), S_OK);
    ComPtr<IPropertyPage> page = PageFor(CLSID_EncoderPropertyPage, encoder.Get());
    ASSERT_TRUE(page);

    GrabberConsumer consumer(grabber);
    ASSERT_EQ(rig.Control->Run(), S_OK);
    FClock.Advance(1000);
    ASSERT_TRUE(consumer.WaitFor([&] { return consumer.StreamTimeReached(1) >= 9000000; }));
    ASSERT_EQ(page->SetFieldValue(0, "2000"), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    // The program-stream muxer sends at its own pace and may hold back seconds of pictures: the
    // clock goes on until the new rate comes out (or ten seconds of stream).
    const auto NewRateOut = [&] {
        const std::vector<unsigned> rates = SequenceBitRates(consumer.Bytes(1));
        return !rates.empty() && rates.back() == 2000000u * 3 / 2 / 400;
    };
    for (int second = 1; second <= 10 && !NewRateOut(); ++second)
    {
        FClock.Advance(1000);
        ASSERT_TRUE(consumer.WaitFor([&] { return consumer.StreamTimeReached(1) >= second * 10000000LL + 9000000; }));
    }
    ASSERT_EQ(rig.Control->Stop(), S_OK);
    consumer.Stop();

    const std::vector<unsigned> rates = SequenceBitRates(consumer.Bytes(1));
    ASSERT_GE(rates.size(), 2u);
    EXPECT_EQ(rates.front(), 4000000u * 3 / 2 / 400);
    EXPECT_EQ(rates.back(), 2000000u * 3 / 2 / 400);
    page->SetObjects(0, nullptr);
}

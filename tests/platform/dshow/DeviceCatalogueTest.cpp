// The system device enumerator over the simulated devices: what each category lists, the property
// bags, binding, and devices that come and go.
#include <gtest/gtest.h>

#include "GraphRig.h"
#include "broadcast/DeviceSet.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/PropertyPages.h"
#include "com/TaskMemory.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/analog/Crossbar.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"

using namespace dshow_test;
using Names = std::vector<std::string>;

namespace
{
// Each test body runs between CoInitializeEx and CoUninitialize, so the interface pointers local
// to a body are released while COM is still up. S_OK is demanded because a thread that is already
// initialized would answer S_FALSE.
class DeviceCatalogue : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};
} // namespace

// DeviceNames keeps the enumeration order, so comparing whole vectors checks the order and any
// duplicates as well as the names.
TEST_F(DeviceCatalogue, CategoriesListTheCardsTheCameraTheAudioDeviceAndTheCompanions)
{
    struct Case
    {
        const GUID* Category;
        Names Expected;
    };
    // The gaps are part of the expectation: Uyvy has no TV audio companion, and of the four cards
    // only Ps has an encoder.
    const Case cases[] = {
        {&CLSID_VideoInputDeviceCategory, {Ps, Ts, Raw, Uyvy, "Brindle Desk Camera"}},
        {&CLSID_AudioInputDeviceCategory, {"Live Source Audio"}},
        {&AM_KSCATEGORY_CROSSBAR, {Ps + " Crossbar", Ts + " Crossbar", Raw + " Crossbar", Uyvy + " Crossbar"}},
        {&AM_KSCATEGORY_TVTUNER, {Ps + " TV Tuner", Ts + " TV Tuner", Raw + " TV Tuner", Uyvy + " TV Tuner"}},
        {&AM_KSCATEGORY_TVAUDIO, {Ps + " TV Audio", Ts + " TV Audio", Raw + " TV Audio"}},
        {&KSCATEGORY_ENCODER, {Ps + " MPEG Encoder"}},
        {&KSCATEGORY_MULTIPLEXER, {}},
    };
    // EXPECT lets the remaining categories run after a mismatch, and the printed GUID tells which
    // row failed.
    for (const Case& c : cases)
        EXPECT_EQ(DeviceNames(*c.Category), c.Expected) << com::GuidToString(*c.Category);

    // An empty category answers S_FALSE and no enumerator.
    ComPtr<ICreateDevEnum> devices;
    // The enumerator is called directly here because DeviceNames returns the same empty list for
    // S_FALSE as for a failure.
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices)), S_OK);
    // A non-null start value that is never dereferenced: the check for null below passes only if
    // the call itself clears the pointer.
    IEnumMoniker* none = reinterpret_cast<IEnumMoniker*>(1);
    EXPECT_EQ(devices->CreateClassEnumerator(KSCATEGORY_MULTIPLEXER, &none, 0), S_FALSE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DeviceCatalogue, PropertyBagsHoldWhatEachDeviceReports)
{
    EXPECT_EQ(DeviceProperty(CLSID_VideoInputDeviceCategory, Ps, "VendorText"), "Vexo");
    EXPECT_EQ(DeviceProperty(CLSID_VideoInputDeviceCategory, Ps, "ModelText"), "Encorder 250");
    EXPECT_EQ(DeviceProperty(CLSID_VideoInputDeviceCategory, Ps, "DevicePath"), PsCardPath);
    EXPECT_EQ(DeviceProperty(CLSID_VideoInputDeviceCategory, Raw, "Description"), "Kestrel Analog TV");
    // DeviceProperty also returns an empty string when no device matches; the line above has
    // already shown that Raw is found.
    EXPECT_EQ(DeviceProperty(CLSID_VideoInputDeviceCategory, Raw, "VendorText"), "");
    // A companion has a path of its own category.
    const std::string crossbarPath = DeviceProperty(AM_KSCATEGORY_CROSSBAR, Ps + " Crossbar", "DevicePath");
    // The search is case-sensitive, so the path must carry the category id in lower case and in
    // braces.
    EXPECT_NE(crossbarPath.find("{a799a801-a46d-11d0-a18c-00a02401dcd4}"), std::string::npos) << crossbarPath;
}

// Two separate checks: how many property pages each kind of filter lists, then which video input
// filters expose the decoder interface.
TEST_F(DeviceCatalogue, CardsHaveADecoderAndTheCameraHasNone)
{
    // Property pages: listed by ids, where the filters have them.
    struct Pages
    {
        const GUID* Category;
        std::string Name;
        ULONG Count; // 0: no ISpecifyPropertyPages
    };
    for (const Pages& p :
         {Pages{&AM_KSCATEGORY_TVTUNER, Ps + " TV Tuner", 1}, Pages{&CLSID_VideoInputDeviceCategory, Ps, 3},
          Pages{&KSCATEGORY_ENCODER, Ps + " MPEG Encoder", 1}, Pages{&AM_KSCATEGORY_TVAUDIO, Ps + " TV Audio", 1},
          Pages{&CLSID_AudioInputDeviceCategory, "Live Source Audio", 1},
          Pages{&AM_KSCATEGORY_CROSSBAR, Ps + " Crossbar", 0}})
    {
        ComPtr<IBaseFilter> filter = BindDevice(*p.Category, p.Name);
        ASSERT_TRUE(filter) << p.Name;
        ComPtr<ISpecifyPropertyPages> pages;
        if (p.Count == 0)
        {
            // The query has to fail outright, not succeed with an empty list; pages is then null,
            // so the rest of the pass is skipped.
            EXPECT_EQ(filter.As(pages), E_NOINTERFACE) << p.Name;
            continue;
        }
        ASSERT_EQ(filter.As(pages), S_OK) << p.Name;
        CAUUID ids{};
        ASSERT_EQ(pages->GetPages(&ids), S_OK);
        EXPECT_EQ(ids.cElems, p.Count) << p.Name;
        // GetPages allocates the id array and the caller owns it, so it is freed on each pass.
        CoTaskMemFree(ids.pElems);
    }

    for (const std::string& name : {Ps, Ts, Raw, Uyvy})
    {
        ComPtr<IBaseFilter> filter = BindDevice(CLSID_VideoInputDeviceCategory, name);
        ASSERT_TRUE(filter) << name;
        ComPtr<IAMAnalogVideoDecoder> decoder;
        EXPECT_EQ(filter.As(decoder), S_OK) << name;
    }
    ComPtr<IBaseFilter> camera = BindDevice(CLSID_VideoInputDeviceCategory, "Brindle Desk Camera");
    ASSERT_TRUE(camera);
    ComPtr<IAMAnalogVideoDecoder> decoder;
    // The camera shares the video input category with the cards, so the category alone does not
    // promise a decoder; a caller has to query for it.
    EXPECT_EQ(camera.As(decoder), E_NOINTERFACE);
}

// Follows one crossbar filter through unplugging and replugging its card. The filter is bound
// first, because an unplugged card is no longer listed to bind from. The device set is shared with
// the enumerator, so plugging the card in again also restores the lists for later tests.
TEST_F(DeviceCatalogue, AnUnpluggedCardLeavesEveryListAndItsFiltersAnswerNotConnected)
{
    broadcast::DeviceSet& set = broadcast::DeviceSet::Instance();
    ComPtr<IBaseFilter> crossbar = BindDevice(AM_KSCATEGORY_CROSSBAR, Ts + " Crossbar");
    ASSERT_TRUE(crossbar);
    ComPtr<IAMCrossbar> routes;
    ASSERT_EQ(crossbar.As(routes), S_OK);
    LONG outputs = 0, inputs = 0;
    EXPECT_EQ(routes->get_PinCounts(&outputs, &inputs), S_OK);
    EXPECT_EQ(inputs, 5);

    ASSERT_TRUE(set.Unplug(TsCardPath));
    // One fewer than the full lists: five video inputs become four, and four tuners become three.
    EXPECT_EQ(DeviceNames(CLSID_VideoInputDeviceCategory).size(), 4u);
    EXPECT_EQ(DeviceNames(AM_KSCATEGORY_TVTUNER).size(), 3u);
    // The interface pointer outlives the device: calls on it still return, but with an error code.
    EXPECT_EQ(routes->get_PinCounts(&outputs, &inputs), E_DEVICE_NOT_CONNECTED);
    // Stopping and leaving still work.
    EXPECT_EQ(crossbar->Stop(), S_OK);
    // Pause needs the device and Stop does not, so a graph can still be shut down after its card
    // has gone.
    EXPECT_EQ(crossbar->Pause(), E_DEVICE_NOT_CONNECTED);

    // Back in, the device is a new card; the old filter stays disconnected.
    ASSERT_TRUE(set.Plug(TsCardPath));
    // The same path is present again, yet the filter does not pick it up, so a client has to bind
    // a new filter to go on.
    EXPECT_EQ(routes->get_PinCounts(&outputs, &inputs), E_DEVICE_NOT_CONNECTED);
    ComPtr<IBaseFilter> again = BindDevice(AM_KSCATEGORY_CROSSBAR, Ts + " Crossbar");
    ASSERT_TRUE(again);
    ComPtr<IAMCrossbar> fresh;
    ASSERT_EQ(again.As(fresh), S_OK);
    EXPECT_EQ(fresh->get_PinCounts(&outputs, &inputs), S_OK);
}

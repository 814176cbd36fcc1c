// The analog device catalogue on the simulated cards: what detection lists and logs, full-format
// mode, the live probe of the card that may be listed while unplugged, cards plugged in and pulled
// out with the index rules, and the pin records.
#include "AnalogTestSupport.h"

#include "analog/GuidNames.h"
#include "analog/IVantorATV.h"
#include "com/ComObject.h"
#include "common/QELVantorDevice.h"
#include "dshow/devices/CardFaults.h"
#include "dshow/graph/BaseFilter.h"
#include "dshow/graph/BasePin.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/OwnedObject.h"
#include "win/DeviceNotification.h"

using namespace analog_test;

namespace
{
class Catalogue : public AnalogTest
{
protected:
    // OnDeviceChange with a device-interface message; returns the action, index in *index.
    ULONG Change(WPARAM event, const GUID& interfaceClass, const std::string& path, ULONG* index = nullptr)
    {
        std::vector<BYTE> message = DeviceInterfaceMessage(interfaceClass, path);
        ULONG result = 0, action = 99, at = 99;
        FEngine->OnDeviceChange(event, reinterpret_cast<LPARAM>(message.data()), result, action, at);
        EXPECT_EQ(result, 1u);
        if (index)
            *index = at;
        return action;
    }
};

// A filter whose second output pin is its capture pin, and a third output without a category.
class LabelledPin : public dshow::BasePin
{
public:
    LabelledPin(dshow::BaseFilter& filter, std::string name) : BasePin(filter, std::move(name), PINDIR_OUTPUT) {}
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) const override { return S_FALSE; }
};

class CaptureSecondFilter : public dshow::BaseFilter
{
public:
    using Interfaces = InterfaceList<IBaseFilter>;
    CaptureSecondFilter() : BaseFilter(GUID_NULL)
    {
        FPreview.SetCategory(PIN_CATEGORY_PREVIEW);
        FCapture.SetCategory(PIN_CATEGORY_CAPTURE);
    }
    std::vector<dshow::BasePin*> Pins() override { return {&FPreview, &FCapture, &FPlain}; }

private:
    dshow::OwnedObject<LabelledPin> FPreview{Owner(), *this, "Preview"};
    dshow::OwnedObject<LabelledPin> FCapture{Owner(), *this, "Capture"};
    dshow::OwnedObject<LabelledPin> FPlain{Owner(), *this, "Plain"};
};
} // namespace

TEST_F(Catalogue, DetectionListsTheFourCardsByTypeAndLeavesTheCameraOut)
{
    CATVTunerDevice& engine = DetectedEngine();
    struct Row
    {
        const Card* Device;
        BYTE Type;
        std::size_t Formats; // media types kept on the capture pin
    };
    const Row rows[] = {
        {&PsCard, MPEG2_PS, 0}, // its pictures go to the encoder; the stream comes from there
        {&TsCard, MPEG2_TS, 1},
        {&RawCard, NOSTREAM_AUDIO_NORMAL, 2},
        {&UyvyCard, NOSTREAM_AUDIO_NONE, 1},
    };
    ASSERT_EQ(engine.DeviceCount(), std::size(rows));
    auto catalogue = engine.Catalogue().Lock();
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].Device->DisplayName);
        const tagCaptureDevice& device = *engine.Catalogue().VideoDevices()[i];
        EXPECT_EQ(device.DisplayName, rows[i].Device->DisplayName);
        EXPECT_EQ(device.DeviceType, rows[i].Type);
        EXPECT_EQ(device.DevicePath, analog::LowerAscii(DevicePath(rows[i].Device->FriendlyName)));
        ASSERT_FALSE(device.OutputPins.empty());
        EXPECT_EQ(device.OutputPins.front().Name, "Capture");
        EXPECT_TRUE(device.OutputPins.front().Category == PIN_CATEGORY_CAPTURE);
        EXPECT_EQ(device.OutputPins.front().MediaTypes.size(), rows[i].Formats);
    }
    // The encoder keeps its program stream; the audio device of the UYVY card is listed with its inputs.
    ASSERT_EQ(engine.Catalogue().Encoders().size(), 1u);
    EXPECT_EQ(engine.Catalogue().Encoders()[0]->OutputPins.front().MediaTypes.at(0).SubtypeName,
              "MEDIASUBTYPE_MPEG2_PROGRAM");
    std::string name;
    EXPECT_EQ(engine.Catalogue().AudioDeviceCount(), 1u);
    EXPECT_EQ(engine.Catalogue().AudioDeviceInputName(0, 1, name), S_OK);
    EXPECT_EQ(name, "Line In");

    ExpectInOrder(
        WholeLog(),
        {"Log created at: ", "\r\nFound Video Capture filter: 0 - Vexo Encorder 250\r\n", "Found PIN: 1 - Capture\r\n",
         "Found Media Type: MEDIATYPE_Video   Subtype: MEDIASUBTYPE_YUY2\r\n", "Pin Category: PIN_CATEGORY_CAPTURE\r\n",
         "Delete Media Type: #0\r\n", "Device is a supported TV Tuner: 0 - Vexo Encorder 250\r\n",
         "Video Device type: MPEG2_PS\r\n", "Video Device type: MPEG2_TS\r\n",
         "Device is a supported TV Tuner: 2 - Kestrel Analog TV\r\n", "Video Device type: NOSTREAM_AUDIO_NORMAL\r\n",
         "Can't render Capture filter (audio) to Skelly filter (category is set, major type is set)",
         "Device is a supported TV Tuner: 3 - Compro VideoMate Live Source\r\n",
         "Video Device type: NOSTREAM_AUDIO_NONE\r\n", "\r\nFound Video Capture filter: 4 - Brindle Desk Camera\r\n",
         "Device has not IAMAnalogVideoDecoder interface.\r\n", "Device is not a supported TV Tuner\r\n",
         "\r\nFound TVTuner filter: 0 - ", "\r\nFound Audio Capture filter: 0 - Live Source Audio\r\n"});
}

TEST_F(Catalogue, FullFormatModeKeepsEveryFormatOfACard)
{
    FEngine = std::make_unique<CATVTunerDevice>();
    FLogPath = FRoot.Path() + "/full_ATV.log";
    FEngine->SetLogFilePath(FLogPath);
    FEngine->Log().SetEnabled(true);
    FEngine->Catalogue().SetFullFormatMode(true);
    FEngine->DetectDevices();
    ASSERT_EQ(FEngine->DeviceCount(), 4u);
    auto catalogue = FEngine->Catalogue().Lock();
    const tagCaptureDevice& ps = *FEngine->Catalogue().VideoDevices()[0];
    ASSERT_EQ(ps.OutputPins.front().MediaTypes.size(), 1u);
    EXPECT_EQ(ps.OutputPins.front().MediaTypes[0].SubtypeName, "MEDIASUBTYPE_YUY2");
    const std::string log = WholeLog();
    EXPECT_NE(log.find("Full Format Mode Enabled.\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Delete Media Type"), std::string::npos);
}

TEST_F(Catalogue, ACardWhoseGraphDoesNotRunIsListedAsUnplugged)
{
    dshow::devices::CardFaults faults;
    faults.FailRun = true;
    dshow::devices::SetCardFaults(DevicePath(UyvyCard.FriendlyName), faults);
    CATVTunerDevice& engine = DetectedEngine();
    EXPECT_EQ(engine.DeviceCount(), 3u);
    EXPECT_EQ(Position(UyvyCard), -1);
    EXPECT_NE(WholeLog().find("Device is a supported TV Tuner but is unplugged: 3 - Compro VideoMate Live Source\r\n"),
              std::string::npos);
    // Any other card's graph is never run to list it.
    dshow::devices::SetCardFaults(DevicePath(TsCard.FriendlyName), faults);
    engine.DetectDevices();
    EXPECT_EQ(Position(TsCard), 1);
}

TEST_F(Catalogue, CardsComeAndGoWithTheirIndexesFixedUp)
{
    CATVTunerDevice& engine = DetectedEngine();
    ASSERT_EQ(engine.SelectVideoDevice(2), S_OK); // the raw card
    engine.SetPendingDevice(3);
    NewLog();

    // Pulling out a card before the applied one moves the applied index down with it.
    const std::string tsPath = DevicePath(TsCard.FriendlyName);
    Unplug(TsCard);
    ULONG index = 99;
    EXPECT_EQ(Change(DBT_DEVICEREMOVECOMPLETE, KSCATEGORY_CAPTURE, tsPath, &index), DEVICE_CHANGE_REMOVED);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(engine.AppliedDevice(), 1u);
    EXPECT_EQ(engine.DeviceCount(), 3u);
    EXPECT_NE(NewLog().find("Device REMOVED: #1 - Lumatek TV-TS 7\r\n"), std::string::npos);

    // Pulling out the applied card itself leaves the index as it was.
    const std::string rawPath = DevicePath(RawCard.FriendlyName);
    Unplug(RawCard);
    EXPECT_EQ(Change(DBT_DEVICEREMOVECOMPLETE, KSCATEGORY_CAPTURE, rawPath, &index), DEVICE_CHANGE_REMOVED);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(engine.AppliedDevice(), 1u);

    // Back again: appended at the end; the MPEG card keeps its stream type, the raw card is typed
    // by its sound. Paths compare without regard to letter case.
    struct Arrival
    {
        const Card* Device;
        ULONG Index;
        BYTE Type;
        const char* TypeText;
    };
    for (const Arrival& a : {Arrival{&TsCard, 2, MPEG2_TS, "MPEG2_TS"},
                             Arrival{&RawCard, 3, NOSTREAM_AUDIO_NORMAL, "NOSTREAM_AUDIO_NORMAL"}})
    {
        SCOPED_TRACE(a.Device->DisplayName);
        Plug(*a.Device);
        std::string path = DevicePath(a.Device->FriendlyName);
        for (char& c : path)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(Change(DBT_DEVICEARRIVAL, KSCATEGORY_CAPTURE, path, &index), DEVICE_CHANGE_ADDED);
        EXPECT_EQ(index, a.Index);
        BYTE type = 0;
        EXPECT_EQ(engine.Catalogue().VideoDeviceType(a.Index, type), S_OK);
        EXPECT_EQ(type, a.Type);
        const std::string log = NewLog();
        EXPECT_NE(log.find("Device ADDED: #" + std::to_string(a.Index) + " - " + a.Device->DisplayName),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(std::string("Video Device type: ") + a.TypeText), std::string::npos);
    }
    EXPECT_EQ(engine.DeviceCount(), 4u);

    // Another interface class, another header type, or a device that is not listed: nothing changes.
    EXPECT_EQ(Change(DBT_DEVICEARRIVAL, KSCATEGORY_AUDIO, tsPath), DEVICE_CHANGE_NONE);
    EXPECT_EQ(Change(DBT_DEVICEREMOVECOMPLETE, KSCATEGORY_CAPTURE, "\\\\?\\usb#unknown"), DEVICE_CHANGE_NONE);
    std::vector<BYTE> other = DeviceInterfaceMessage(KSCATEGORY_CAPTURE, tsPath);
    reinterpret_cast<DEV_BROADCAST_HDR*>(other.data())->dbch_devicetype = 3;
    ULONG result = 0, action = 99, at = 0;
    engine.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(other.data()), result, action, at);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(action, DEVICE_CHANGE_NONE);
    EXPECT_EQ(engine.DeviceCount(), 4u);
}

TEST_F(Catalogue, PinRecordsPutTheCapturePinFirstAndKeepTheirIndexes)
{
    CATVTunerDevice& engine = DetectedEngine();
    ComObject<CaptureSecondFilter>* filter = nullptr;
    ASSERT_EQ(ComObject<CaptureSecondFilter>::CreateInstance(&filter), S_OK);
    ComPtr<IBaseFilter> hold(filter);
    std::vector<tagCapturePin> pins;
    NewLog();
    engine.Catalogue().EnumeratePins(filter, PIN_LIST_OUTPUT, pins);
    ASSERT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins[0].Name, "Capture");
    EXPECT_EQ(pins[0].Index, 1u);
    EXPECT_EQ(pins[1].Name, "Preview");
    EXPECT_EQ(pins[1].Index, 0u);
    EXPECT_TRUE(pins[2].Category == GUID_NULL);
    EXPECT_NE(NewLog().find("Found PIN: 1 - Plain\r\nPin Category: {00000000-0000-0000-0000-000000000000}\r\n"),
              std::string::npos);
    EXPECT_EQ(analog::GetGuidName(MEDIASUBTYPE_H264), "MEDIASUBTYPE_H264");
    EXPECT_EQ(analog::GetGuidName(dshow::FourCCGuid("DX50")), "MEDIASUBTYPE_DX50");
}

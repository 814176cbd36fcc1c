/*
 * Finds the tuning interfaces behind plain COM objects and sets a DVB-T network and a service on
 * them. ChooseDvbtNetwork only prepares the server's settings, so ApplyTunerSettings has to follow
 * before ServiceCount, ServiceName and SelectService have services to work with. Those three query
 * the stream control anew on each call and keep no state in between.
 */
#include "DigitalTuning.h"

#include "com/Bstr.h"
#include "digital/IVantorDTV.h"

namespace tuner_demo
{
namespace
{
// A one-element array of bytes, destroyed with the holder.
class OneByte
{
public:
    explicit OneByte(BYTE value) : FArray(SafeArrayCreateVector(VT_UI1, 0, 1))
    {
        LONG index = 0;
        if (FArray)
            SafeArrayPutElement(FArray, &index, &value);
    }
    ~OneByte() { SafeArrayDestroy(FArray); }
    OneByte(const OneByte&) = delete;
    OneByte& operator=(const OneByte&) = delete;
    SAFEARRAY* Get() const { return FArray; }

private:
    SAFEARRAY* FArray;
};

ComPtr<ITransportStreamControl> StreamControl(IUnknown* object)
{
    ComPtr<ITransportStreamControl> stream;
    if (object)
        object->QueryInterface(IID_PPV_ARGS(&stream));
    return stream;
}
} // namespace

bool ChooseDvbtNetwork(IUnknown* object, const std::string& networkFile, LONG network)
{
    ComPtr<IVantorDTV> server;
    ComPtr<IDVBTSettings> settings;
    if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&server))) ||
        FAILED(server->GetDVBTInterface(&settings)) || !settings)
        return false;
    LONG providers = 0;
    settings->get_providersCount(&providers);
    // With providers already present the file is not read, so a different networkFile has no
    // effect then.
    if (providers == 0)
    {
        BSTR path = com::StringToBstr(networkFile);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        settings->LoadNetworksInfoXML(path, &loaded);
        SysFreeString(path);
        if (loaded == VARIANT_FALSE)
            return false;
    }
    // The provider goes first, because network is a position within that provider.
    return SUCCEEDED(settings->put_providerNum(0)) && SUCCEEDED(settings->put_networkNum(network));
}

LONG ServiceCount(IUnknown* object)
{
    ComPtr<ITransportStreamControl> stream = StreamControl(object);
    LONG count = 0;
    if (stream)
        stream->get_channelsCount(&count);
    return count;
}

// Reading a name moves the stream control's channelNum to service and leaves it there. A missing
// interface or a failed call gives an empty string.
std::string ServiceName(IUnknown* object, LONG service)
{
    ComPtr<ITransportStreamControl> stream = StreamControl(object);
    BSTR name = nullptr;
    if (!stream || FAILED(stream->put_channelNum(service)) || FAILED(stream->get_channelName(&name)))
        return {};
    const std::string text = com::BstrToString(name);
    SysFreeString(name);
    return text;
}

bool SelectService(IUnknown* object, LONG service)
{
    ComPtr<ITransportStreamControl> stream = StreamControl(object);
    if (!stream)
        return false;
    // The position travels as one byte, so it has to lie in 0 to 255. Both arrays live until the
    // return, through both calls.
    const OneByte services(static_cast<BYTE>(service));
    const OneByte audio(0);
    return SUCCEEDED(stream->SetPreviewChannels(services.Get(), audio.Get())) &&
           SUCCEEDED(stream->SetCaptureChannels(services.Get(), audio.Get()));
}
} // namespace tuner_demo

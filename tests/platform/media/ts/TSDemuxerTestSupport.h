#pragma once
// Shared by the demultiplexer tests: generated multiplexes (made once per process), a sample
// object that hands bytes to SendData, and feeding a stream in samples of given sizes.
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "broadcast/Air.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/ts/TSDemuxerInterfaces.h"

namespace demuxtest
{
// A received sample holding a copy of some bytes.
class BytesSample : public ComObjectRoot, public ITSDemuxerSample
{
public:
    using Interfaces = InterfaceList<ITSDemuxerSample>;
    std::vector<BYTE> Bytes;
    HRESULT STDMETHODCALLTYPE GetSampleBytes(const BYTE** data, LONG* size) override
    {
        *data = Bytes.data();
        *size = static_cast<LONG>(Bytes.size());
        return S_OK;
    }
};

inline ComPtr<IUnknown> MakeSample(const BYTE* data, std::size_t size)
{
    ComObject<BytesSample>* sample = nullptr;
    ComObject<BytesSample>::CreateInstance(&sample);
    sample->Bytes.assign(data, data + size);
    ComPtr<IUnknown> unknown;
    sample->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    return unknown;
}

// Sends a stream in samples whose sizes cycle through `sizes`.
inline void Feed(ITSDemuxer* demuxer, const std::vector<uint8_t>& stream, const std::vector<std::size_t>& sizes)
{
    std::size_t at = 0;
    for (std::size_t k = 0; at < stream.size(); ++k)
    {
        const std::size_t n = std::min(sizes[k % sizes.size()], stream.size() - at);
        ComPtr<IUnknown> sample = MakeSample(stream.data() + at, n);
        demuxer->SendData(sample.Get());
        at += n;
    }
}

inline std::shared_ptr<const broadcast::Air> TestAir()
{
    static const auto air = std::make_shared<const broadcast::Air>(
        broadcast::BroadcastDescription::LoadFile(broadcast::BroadcastDescription::DefaultPath()).Air());
    return air;
}

// A fixed time of day for the generated streams, so the programme guide is the same every run.
inline std::chrono::system_clock::time_point StartTime()
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(1718454600)); // 2024-06-15 12:30 UTC
}

// The first multiplex of a standard that locks, and seconds of its stream (made once).
struct Generated
{
    const broadcast::MultiplexInfo* Multiplex = nullptr;
    std::vector<uint8_t> Stream;
};

inline const Generated& Stream(broadcast::Standard standard, double seconds)
{
    static std::map<std::pair<int, double>, Generated> cache;
    auto key = std::make_pair(static_cast<int>(standard), seconds);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    Generated g;
    for (const broadcast::MultiplexInfo& m : TestAir()->Info().Multiplexes)
        if (m.Std == standard && m.Locks)
        {
            g.Multiplex = &m;
            break;
        }
    broadcast::MultiplexSource source(TestAir(), *g.Multiplex, StartTime());
    g.Stream = source.Generate(seconds);
    return cache.emplace(key, std::move(g)).first->second;
}

inline ComPtr<ITSDemuxer> NewDemuxer()
{
    ComPtr<ITSDemuxer> demuxer;
    CoCreateInstance(CLSID_CTSDemuxer, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&demuxer));
    return demuxer;
}

inline TSDemuxerCounters Counters(ITSDemuxer* demuxer)
{
    TSDemuxerCounters c;
    ComPtr<ITSDemuxerStatistics> stats;
    if (SUCCEEDED(demuxer->QueryInterface(IID_PPV_ARGS(&stats))))
        stats->GetCounters(&c);
    return c;
}

inline std::string Text(BSTR b)
{
    std::string s = com::BstrToString(b);
    SysFreeString(b);
    return s;
}
} // namespace demuxtest

/*
 * Keeps two views of the subscriptions in step: each output's own PID list, and a list of outputs
 * per PID so that Feed::Route finds its receivers by one array index. Every public change holds
 * FLock to its end, and a Feed holds it for a whole sample, so routing never sees the two views
 * disagree.
 */
#include "media/ts/PidRouter.h"

#include <algorithm>

namespace media
{
// The lock member is released only after this body, so the sinks still run under the lock. Without
// a sink the staged bytes are dropped, not kept for the next sample.
PidRouter::Feed::~Feed()
{
    for (auto& o : FRouter.FOutputs)
    {
        if (o->Staged.empty())
            continue;
        if (o->Sink)
            o->Sink(o->Staged.data(), o->Staged.size());
        o->Staged.clear();
    }
}

PidRouter::OutputId PidRouter::AddOutput()
{
    std::lock_guard lock(FLock);
    auto o = std::make_unique<Output>();
    o->Id = FNextId++;
    FOutputs.push_back(std::move(o));
    return FOutputs.back()->Id;
}

PidRouter::Output* PidRouter::Find(OutputId id)
{
    for (auto& o : FOutputs)
        if (o->Id == id)
            return o.get();
    return nullptr;
}

void PidRouter::RemoveOutput(OutputId id)
{
    std::lock_guard lock(FLock);
    Output* o = Find(id);
    if (!o)
        return;
    // FByPid holds bare pointers, so they must go before FOutputs frees the output; otherwise
    // Route would follow a dangling one.
    for (int pid : o->Pids)
    {
        auto& list = FByPid[static_cast<std::size_t>(pid)];
        list.erase(std::remove(list.begin(), list.end(), o), list.end());
    }
    FOutputs.erase(std::remove_if(FOutputs.begin(), FOutputs.end(), [&](auto& p) { return p.get() == o; }),
                   FOutputs.end());
}

bool PidRouter::AddPid(OutputId id, int pid)
{
    if (pid < 0 || pid > mpeg::MaxPid)
        return false;
    std::lock_guard lock(FLock);
    Output* o = Find(id);
    if (!o)
        return false;
    // A second entry would stage every packet of the PID twice.
    if (std::find(o->Pids.begin(), o->Pids.end(), pid) != o->Pids.end())
        return true;
    o->Pids.push_back(pid);
    FByPid[static_cast<std::size_t>(pid)].push_back(o);
    return true;
}

// pids must not be o.Pids itself, which is cleared before pids is read.
void PidRouter::SetPids(Output& o, const std::vector<int>& pids)
{
    for (int pid : o.Pids)
    {
        auto& list = FByPid[static_cast<std::size_t>(pid)];
        list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    }
    o.Pids.clear();
    for (int pid : pids)
        if (pid >= 0 && pid <= 0x1FFF && std::find(o.Pids.begin(), o.Pids.end(), pid) == o.Pids.end())
        {
            o.Pids.push_back(pid);
            FByPid[static_cast<std::size_t>(pid)].push_back(&o);
        }
}

void PidRouter::Follow(OutputId id)
{
    std::lock_guard lock(FLock);
    Output* o = Find(id);
    if (!o)
        return;
    o->Follows = true;
    // With no followed set yet, the output keeps the PIDs it has.
    if (!FFollowed.empty())
        SetPids(*o, FFollowed);
}

void PidRouter::SetFollowedPids(const std::vector<int>& pids)
{
    std::lock_guard lock(FLock);
    FFollowed = pids;
    for (auto& o : FOutputs)
        if (o->Follows)
            SetPids(*o, pids);
}

void PidRouter::SetSink(OutputId id, TSPacketSink sink)
{
    std::lock_guard lock(FLock);
    if (Output* o = Find(id))
        o->Sink = std::move(sink);
}
} // namespace media

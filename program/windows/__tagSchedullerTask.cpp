#include "windows/__tagSchedullerTask.h"

#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/Variant.h"
#include "windows/CWaitTaskThread.h"
#include "windows/TTaskWaitLink.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace task_attributes
{
// The attribute's value, or null when it is missing.
Variant Read(IXMLNode* node, const char* attribute)
{
    return node->HasAttribute(attribute) ? node->GetAttribute(attribute) : Variant::Null();
}

// Each reader leaves the value as it is when the attribute is missing or cannot be converted; the
// number readers tell whether they read it.
void ReadText(IXMLNode* node, const char* attribute, String& value)
{
    const Variant v = Read(node, attribute);
    if (!VarIsNull(v))
        value = VarToStr(v);
}

template <class T>
bool ReadInteger(IXMLNode* node, const char* attribute, T& value, std::int64_t low, std::int64_t high)
{
    const Variant v = Read(node, attribute);
    if (VarIsNull(v))
        return false;
    try
    {
        const std::int64_t read = v.AsInt64();
        if (read < low || read > high)
            return false;
        value = static_cast<T>(read);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool ReadDouble(IXMLNode* node, const char* attribute, double& value)
{
    const Variant v = Read(node, attribute);
    if (VarIsNull(v))
        return false;
    try
    {
        const double read = v.AsDouble();
        if (!std::isfinite(read))
            return false;
        value = read;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace task_attributes

__tagSchedullerTask::__tagSchedullerTask()
{
    Reset();
}

__tagSchedullerTask::~__tagSchedullerTask()
{
    CutWaitLink();
}

void __tagSchedullerTask::CutWaitLink()
{
    // Taken out first: when the thread has ended, the last reference goes with Link, after the
    // guard has let go of the link's lock (not while it still holds it).
    const std::shared_ptr<TTaskWaitLink> Link = std::move(FWaitLink);
    if (!Link)
        return;
    std::lock_guard<std::mutex> guard(Link->Lock);
    Link->Task = nullptr;
    if (Link->Thread)
        Link->Thread->Terminate();
}

std::shared_ptr<TTaskWaitLink> __tagSchedullerTask::NewWaitLink()
{
    CutWaitLink();
    FWaitLink = std::make_shared<TTaskWaitLink>();
    FWaitLink->Task = this;
    return FWaitLink;
}

void __tagSchedullerTask::Reset()
{
    name.clear();
    channel = 0;
    action = taNone;
    duration = 0;
    status = TaskStatus::tsNone;
    start = Now().Val;
    FUnreadable = false;
    FStartUnread = false;
    FHadStartText = false;
    FStartText.clear();
}

bool __tagSchedullerTask::Load(IXMLNode* node)
{
    Reset();
    if (!node)
        return false;
    try
    {
        task_attributes::ReadText(node, "name", name);
        task_attributes::ReadInteger(node, "channel", channel, INT32_MIN, INT32_MAX);
        std::uint8_t stored = 0;
        task_attributes::ReadInteger(node, "status", stored, 0, 255);
        status = static_cast<TaskStatus>(stored);
        task_attributes::ReadInteger(node, "action", action, 0, 255);
        const bool length = task_attributes::ReadInteger(node, "duration", duration, 0, UINT32_MAX);
        double stime = start.load();
        const bool when = task_attributes::ReadDouble(node, "stime", stime);
        start = stime;
        // A start that cannot be read is no time the user planned (the reset value is the time of
        // loading, which would make the task due as the program starts), and a recording whose
        // length cannot be read would record a second: such a task is left unarmed. The unread
        // start is kept as it was stored, so that a save does not make the time of loading a
        // start nobody set.
        FStartUnread = !when;
        if (FStartUnread)
        {
            FHadStartText = node->HasAttribute("stime");
            task_attributes::ReadText(node, "stime", FStartText);
        }
        FUnreadable = !when || (action == taRecord && !length);
        if (FUnreadable)
            status = TaskStatus::tsNone;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool __tagSchedullerTask::Save(IXMLNode* node, bool KeptArmed)
{
    if (!node)
        return false;
    try
    {
        TaskStatus saved = GetStatus();
        if (KeptArmed && saved == TaskStatus::tsNone)
            saved = TaskStatus::tsExpect;
        node->SetAttribute("name", Variant(name));
        node->SetAttribute("channel", Variant(static_cast<int>(channel)));
        node->SetAttribute("status", Variant(static_cast<int>(saved)));
        node->SetAttribute("action", Variant(static_cast<int>(action)));
        node->SetAttribute("duration", Variant(static_cast<unsigned>(duration)));
        if (!FStartUnread)
            node->SetAttribute("stime", Variant(start.load()));
        else if (FHadStartText)
            node->SetAttribute("stime", Variant(FStartText));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::int64_t __tagSchedullerTask::MsBetween(double a, double b)
{
    return std::llround((a - b) * 86400000.0);
}

TaskStatus __tagSchedullerTask::RefreshTaskStatus()
{
    TaskStatus stored = status.load();
    for (;;)
    {
        const std::int64_t ahead = MsBetween(start.load(), Now().Val); // start − now
        TaskStatus next = stored;
        switch (stored)
        {
        case TaskStatus::tsExpect:
            if (ahead < -ToleranceMs)
                next = TaskStatus::tsSkipped;
            break;
        case TaskStatus::tsSkipped:
            if (ahead > 0)
                next = TaskStatus::tsNone;
            break;
        case TaskStatus::tsComplete:
        case TaskStatus::tsAborted:
            // The runner takes a task up 2 s before its start, so a view task completes (and a
            // recording may end) within T before it: only a start further ahead was edited.
            if (ahead > ToleranceMs)
                next = TaskStatus::tsNone;
            break;
        case TaskStatus::tsExecuted:
            break;
        default: // 0, or a value outside 1 .. 5
            if (ahead < 0)
                next = TaskStatus::tsSkipped;
            break;
        }
        if (next == stored || status.compare_exchange_weak(stored, next))
            return next;
        // Another thread changed the status meanwhile: apply the rules to its value.
    }
}

bool __tagSchedullerTask::ArmTask()
{
    if (MsBetween(start.load(), Now().Val) <= ToleranceMs)
        return false;
    TaskStatus expected = TaskStatus::tsNone;
    return status.compare_exchange_strong(expected, TaskStatus::tsExpect);
}

bool __tagSchedullerTask::StartTask()
{
    const std::int64_t ahead = MsBetween(start.load(), Now().Val);
    if (ahead <= -ToleranceMs || ahead >= ToleranceMs)
        return false;
    TaskStatus expected = status.load();
    while (expected == TaskStatus::tsNone || expected == TaskStatus::tsExpect)
    {
        if (status.compare_exchange_weak(expected, TaskStatus::tsExecuted))
            return true;
    }
    return false;
}

bool __tagSchedullerTask::TakeUpTask()
{
    TaskStatus expected = TaskStatus::tsExpect;
    return status.compare_exchange_strong(expected, TaskStatus::tsExecuted);
}

void __tagSchedullerTask::FinishTask()
{
    const std::int64_t ahead = MsBetween(start.load(), Now().Val);
    TaskStatus expected = status.load();
    for (;;)
    {
        TaskStatus next = expected;
        if (expected == TaskStatus::tsExecuted)
        {
            // Aborted when start + duration ≥ now + T: the recording ended T or more early.
            if (action == taRecord)
                next = ahead + static_cast<std::int64_t>(duration) >= ToleranceMs ? TaskStatus::tsAborted
                                                                                  : TaskStatus::tsComplete;
            else
                next = TaskStatus::tsComplete;
        }
        else if (expected == TaskStatus::tsExpect)
            next = ahead < 0 ? TaskStatus::tsSkipped : TaskStatus::tsNone;
        if (next == expected || status.compare_exchange_weak(expected, next))
            return;
    }
}

void __tagSchedullerTask::AbortTask()
{
    TaskStatus expected = TaskStatus::tsExecuted;
    status.compare_exchange_strong(expected, TaskStatus::tsAborted);
}

void __tagSchedullerTask::SkipTask()
{
    TaskStatus expected = TaskStatus::tsExecuted;
    status.compare_exchange_strong(expected, TaskStatus::tsSkipped);
}

bool __tagSchedullerTask::ReplanTask()
{
    if (MsBetween(start.load(), Now().Val) <= ToleranceMs)
        return false;
    TaskStatus expected = TaskStatus::tsExecuted;
    return status.compare_exchange_strong(expected, TaskStatus::tsExpect);
}

void __tagSchedullerTask::SetStartTime(double value)
{
    FStartUnread = false;
    FHadStartText = false;
    FStartText.clear();
    if (start.load() == value)
        return;
    start = value;
    status = TaskStatus::tsNone;
}

bool __tagSchedullerTask::IsEqual(const __tagSchedullerTask& other) const
{
    if (channel != other.channel || action != other.action || start.load() != other.start.load())
        return false;
    return action != taRecord || duration == other.duration;
}

String __tagSchedullerTask::GetDurationText() const
{
    const std::uint32_t seconds = duration / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

String __tagSchedullerTask::GetStartText() const
{
    if (FStartUnread)
        return String();
    return DateTimeToStr(TDateTime(start.load()));
}

void __tagSchedullerTask::AssignValues(const __tagSchedullerTask& other)
{
    name = other.name;
    channel = other.channel;
    action = other.action;
    duration = other.duration;
    SetStartTime(other.start.load());
    FStartUnread = other.FStartUnread;
    FHadStartText = other.FHadStartText;
    FStartText = other.FStartText;
}

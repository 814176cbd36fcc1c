/*
 * Keeps one tuner's scheduled tasks in memory and moves them to and from a settings document.
 * LoadTaskList and SaveTaskList deal with the file and the error text, while Load and Write work
 * on a document that is already open. Both find their element by the stored device name and type,
 * so SetDevice has to come before them. The searches go through the same list by task status, and
 * an index they return holds only until the list changes.
 */
#include "windows/CTaskList.h"

#include "core/XmlDeviceNodes.h"
#include "core/__tagDeviceInfo.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TXMLDocument.h"

#include <exception>
#include <memory>

namespace task_list_xml
{
// Reading and writing both use this exact spelling; changing it would leave tasks in existing
// files unread.
const char* const SchedulerElement = "scheduller";

// A new, active document of version "1.0".
std::unique_ptr<TXMLDocument> NewDocument()
{
    auto document = std::make_unique<TXMLDocument>(nullptr);
    document->SetActive(true);
    document->SetVersion("1.0");
    return document;
}
} // namespace task_list_xml

void CTaskList::SetDevice(const __tagDeviceInfo& device)
{
    SetDevice(device.Name, device.TypeWord);
}

void CTaskList::SetDevice(const String& name, std::int32_t type)
{
    FDeviceName = name;
    FDeviceType = type;
}

bool CTaskList::LoadTaskList(const String& path)
{
    // Cleared before the path is checked, so even a load that finds no file leaves no tasks of an
    // earlier device behind.
    ClearTasks();
    FLastError.clear();
    if (path.empty() || !FileExists(path))
        return false;
    try
    {
        auto document = task_list_xml::NewDocument();
        xml::LoadSettingsFile(document.get(), path);
        return Load(document.get());
    }
    catch (const std::exception& error)
    {
        FLastError = error.what();
        ClearTasks();
        return false;
    }
}

bool CTaskList::SaveTaskList(const String& path, const __tagSchedullerTask* keptArmed)
{
    FLastError.clear();
    if (path.empty())
    {
        FLastError = "No settings file is known to save the tasks to.";
        return false;
    }
    try
    {
        auto document = task_list_xml::NewDocument();
        // A file that exists but cannot be used raises here: it is left as it is rather than
        // replaced by this device's tasks alone.
        if (FileExists(path))
            xml::LoadSettingsFile(document.get(), path);
        // A failed Write returns before SaveToFile, so a half-filled document never reaches the
        // disk.
        if (!Write(document.get(), keptArmed))
        {
            FLastError = "The scheduler tasks could not be written into \"" + path + "\".";
            return false;
        }
        document->SaveToFile(path);
        return true;
    }
    catch (const std::exception& error)
    {
        FLastError = error.what();
        return false;
    }
}

bool CTaskList::Load(TXMLDocument* document)
{
    try
    {
        if (!document || !document->Active() || document->IsEmptyDoc())
            return false;
        _di_IXMLNode root = document->DocumentElement();
        if (!root || root->NodeName() != "settings")
            return false;
        _di_IXMLNode device = xml::FindDeviceNode(document, FDeviceName, FDeviceType);
        if (!device)
            return false;
        _di_IXMLNode scheduler = device->ChildNodes()->FindNode(task_list_xml::SchedulerElement);
        if (!scheduler)
            return false;
        _di_IXMLNodeList children = scheduler->ChildNodes();
        bool loaded = false;
        for (int i = 0; i < children->Count(); ++i)
        {
            _di_IXMLNode element = children->Nodes(i);
            // Skips text and comment nodes between the task elements.
            if (element->NodeType() != ntElement)
                continue;
            // The list takes ownership only of a task that loaded; a refused one is deleted here
            // and the loop goes on. With three elements and one refused, two tasks are kept and
            // the result is true.
            auto* task = new __tagSchedullerTask;
            if (task->Load(element.get()))
            {
                FTasks.Add(task);
                loaded = true;
            }
            else
                delete task;
        }
        return loaded;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CTaskList::Save(TXMLDocument* document)
{
    return Write(document, nullptr);
}

bool CTaskList::Write(TXMLDocument* document, const __tagSchedullerTask* keptArmed)
{
    try
    {
        if (!document)
            return false;
        document->SetActive(true);
        TXMLDocOptions options = document->Options();
        // Adds the two options to those already set instead of replacing them.
        options << doNodeAutoCreate << doNodeAutoIndent;
        document->SetOptions(options);
        _di_IXMLNode scheduler = xml::GetDeviceChildNode(document, FDeviceName, FDeviceType,
                                                         task_list_xml::SchedulerElement, true);
        if (!scheduler)
            return false;
        // The old task elements go first, so the file mirrors the list: a deleted task disappears
        // from it, and an empty list leaves an empty element.
        scheduler->ChildNodes()->Clear();
        bool written = true;
        for (int i = 0; i < FTasks.Count(); ++i)
        {
            _di_IXMLNode element = scheduler->AddChild("task");
            __tagSchedullerTask* task = FTasks.Get(i);
            // Save stands to the left of the && so that it still runs for the remaining tasks
            // after one has failed; the overall result stays false.
            written = task->Save(element.get(), task == keptArmed) && written;
        }
        return written;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void CTaskList::Clear(bool resetDevice)
{
    FTasks.Clear();
    if (resetDevice)
    {
        FDeviceName.clear();
        FDeviceType = 0;
    }
}

void CTaskList::AddTask(__tagSchedullerTask* task)
{
    if (task)
        FTasks.Add(task);
}

void CTaskList::DeleteTask(int index)
{
    FTasks.Delete(index);
}

int CTaskList::FindTask(std::int32_t channel, std::uint8_t action) const
{
    int found = -1;
    double firstStart = 0.0;
    for (int i = 0; i < FTasks.Count(); ++i)
    {
        __tagSchedullerTask* task = FTasks.Get(i);
        if (task->channel != channel || task->action != action || task->GetStatus() != TaskStatus::tsExpect)
            continue;
        const double start = task->GetStartTime();
        // The test for found lets the first match in whatever its start. The strict comparison
        // then keeps the earlier index at equal starts: for matches at 20:00, 19:00 and 19:00 the
        // second is returned.
        if (found < 0 || start < firstStart)
        {
            found = i;
            firstStart = start;
        }
    }
    return found;
}

// Stops after one match, so a second running task of the same action needs another call.
void CTaskList::FinishRunningTask(std::uint8_t action)
{
    for (int i = 0; i < FTasks.Count(); ++i)
    {
        __tagSchedullerTask* task = FTasks.Get(i);
        if (task->action == action && task->GetStatus() == TaskStatus::tsExecuted)
        {
            task->FinishTask();
            return;
        }
    }
}

void CTaskList::FinishFirstTask()
{
    // Get gives null for an empty list, and then nothing happens.
    if (__tagSchedullerTask* task = FTasks.Get(0))
        task->FinishTask();
}

int CTaskList::FindTaskConflict(int index, const std::function<bool(const __tagSchedullerTask&)>& counts)
{
    __tagSchedullerTask* candidate = FTasks.Get(index);
    if (!candidate || candidate->GetStatus() != TaskStatus::tsNone)
        return -1;
    const double start = candidate->GetStartTime();
    for (int i = 0; i < FTasks.Count(); ++i)
    {
        if (i == index)
            continue;
        __tagSchedullerTask* other = FTasks.Get(i);
        const TaskStatus status = other->GetStatus();
        // New and finished tasks do not block the candidate, nor does one equal to it. The filter
        // is asked last, only about tasks that passed the other tests.
        if ((status != TaskStatus::tsExpect && status != TaskStatus::tsExecuted) || other->IsEqual(*candidate) ||
            (counts && !counts(*other)))
            continue;
        // The candidate's start measured from the other task's start.
        const std::int64_t offset = __tagSchedullerTask::MsBetween(start, other->GetStartTime());
        // Only the candidate's start is compared; its own duration plays no part. Against a task
        // at 10:00:00 lasting 3600000 ms, a start at 09:59:59.5 gives -500 and conflicts, while
        // 11:00:01 gives 3601000, which is not below the limit. The cast keeps the sum and the
        // comparison with negative offsets in signed 64 bits.
        if (offset > -1000 && offset < static_cast<std::int64_t>(other->duration) + 1000)
            return i;
    }
    return -2;
}

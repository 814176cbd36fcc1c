#pragma once
// The scheduler's task list: the tasks of the current tuner, kept in "settings.xml" under the
// tuner's `device` element as `scheduller` with one `task` child per task. The list owns its
// tasks; the windows and the wait threads borrow them. Freeing a task (Clear, DeleteTask, a
// reload) stops its wait thread.

#include "devices/QELSafeList.h"
#include "vcl/System.h"
#include "windows/__tagSchedullerTask.h"

#include <cstdint>
#include <functional>

struct __tagDeviceInfo;
class TXMLDocument;

class CTaskList
{
public:
    CTaskList() = default;
    virtual ~CTaskList() = default;
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    // Takes the tuner's name and type word (the `type` of its `device` element).
    void SetDevice(const __tagDeviceInfo& device);
    void SetDevice(const String& name, std::int32_t type);
    const String& DeviceName() const { return FDeviceName; }
    std::int32_t DeviceType() const { return FDeviceType; }

    // Clears the tasks (keeping the device) and reads this device's tasks from the file; true when
    // at least one task was read. False for a missing file, and with the reason in LastError for
    // a file that cannot be used.
    bool LoadTaskList(const String& path);
    // Writes this device's tasks into the file, keeping everything else in it; the file is
    // written (through a temporary file) only after the document was filled. False, with the
    // reason in LastError, when the existing file cannot be used (it is left as it is) or writing
    // fails. keptArmed (a task of the list, or null): written armed while it reads new, see
    // __tagSchedullerTask::Save.
    bool SaveTaskList(const String& path, const __tagSchedullerTask* keptArmed = nullptr);
    // Why the last LoadTaskList or SaveTaskList failed (naming the file); empty after a success
    // and after a load that found no file or no tasks.
    const String& LastError() const { return FLastError; }
    // Reads the tasks of the device's `scheduller` element; creates nothing in the document.
    virtual bool Load(TXMLDocument* document);
    // Rewrites the device's `scheduller` element, creating what is missing above it.
    virtual bool Save(TXMLDocument* document);

    // Frees every task; with resetDevice also forgets the device.
    void Clear(bool resetDevice);
    void ClearTasks() { Clear(false); }

    // Appends; the list takes ownership.
    void AddTask(__tagSchedullerTask* task);
    // Frees and removes the task; an index outside the list does nothing.
    void DeleteTask(int index);
    // The task (lent); null outside the list.
    __tagSchedullerTask* GetTask(int index) const { return FTasks.Get(index); }
    std::int32_t GetCount() const { return FTasks.Count(); }

    // The task a due event of this channel and action stands for: of the armed tasks (status 1)
    // with both equal, the one that starts first (the earlier in the list at equal starts); -1
    // when none. Finished tasks of the same channel and action (a recording made before) are
    // passed over, so that they do not hide the armed one.
    int FindTask(std::int32_t channel, std::uint8_t action) const;
    // Finishes the first task of that action that is running (status 4).
    void FinishRunningTask(std::uint8_t action);
    // Finishes the first task of the list.
    void FinishFirstTask();
    // For a new task (status 0): the index of the first other armed or running task, not equal
    // to it, whose time (start − 1 s, start + duration + 1 s) holds the task's start strictly
    // inside; -2 when none. -1 for an index outside the list or a task that is not new. With
    // counts given, only the other tasks it accepts are looked at.
    int FindTaskConflict(int index, const std::function<bool(const __tagSchedullerTask&)>& counts = {});

private:
    bool Write(TXMLDocument* document, const __tagSchedullerTask* keptArmed);

    QELSafeList<__tagSchedullerTask> FTasks;
    String FDeviceName;
    std::int32_t FDeviceType = 0;
    String FLastError;
};

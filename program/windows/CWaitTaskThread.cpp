/*
 * Polls one task until it is due, then hands over to the user-interface thread. SetTask links and
 * arms the task, Execute watches it, and PostTaskDue checks it once more and posts. The link's
 * lock guards each use of the task after the thread has started.
 */
#include "windows/CWaitTaskThread.h"

#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "vcl/DateUtils.h"
#include "win/Clock.h"
#include "win/MessageQueue.h"
#include "windows/TTaskWaitLink.h"
#include "windows/__tagSchedullerTask.h"

CWaitTaskThread::CWaitTaskThread(CEventsManager* events) : TThread(true), FEvents(events)
{
    FreeOnTerminate = true;
}

CWaitTaskThread::~CWaitTaskThread()
{
    // There is no link when SetTask turned the task down.
    if (!FLink)
        return;
    std::lock_guard<std::mutex> guard(FLink->Lock);
    FLink->Thread = nullptr;
}

void CWaitTaskThread::SetTask(__tagSchedullerTask* task)
{
    if (!task || task->GetStatus() != TaskStatus::tsNone)
    {
        // Nothing to wait for: the thread ends at once and frees itself.
        Terminate();
        Resume();
        return;
    }
    FLink = task->NewWaitLink();
    {
        std::lock_guard<std::mutex> guard(FLink->Lock);
        FLink->Thread = this;
    }
    // Even a thread already marked terminated is resumed, since it frees itself only by running to
    // its end.
    if (!task->ArmTask())
        Terminate();
    Resume();
}

void CWaitTaskThread::Execute()
{
    NameThreadForDebugging("CWaitTaskThread");
    if (!FLink)
        return;
    {
        std::lock_guard<std::mutex> guard(FLink->Lock);
        if (!FLink->Task)
            return;
        FStart = FLink->Task->GetStartTime();
    }
    while (!Terminated())
    {
        {
            std::lock_guard<std::mutex> guard(FLink->Lock);
            __tagSchedullerTask* task = FLink->Task;
            if (!task)
                return;
            // With the 2 s lead, a start at 20:00:00 falls due on the first pass from 19:59:58 on.
            // A task no longer armed leaves the loop too, and PostTaskDue then posts nothing.
            if (__tagSchedullerTask::MsBetween(FStart, Now().Val) <= __tagSchedullerTask::ToleranceMs ||
                task->GetStatus() != TaskStatus::tsExpect)
                break;
        }
        Sleep(10);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    // The lock is free by now; PostTaskDue takes it on the other thread while this one waits, so
    // holding it here would deadlock.
    if (!Terminated())
        Synchronize([this] { PostTaskDue(); });
}

void CWaitTaskThread::PostTaskDue()
{
    std::lock_guard<std::mutex> guard(FLink->Lock);
    __tagSchedullerTask* task = FLink->Task;
    if (task && task->GetStatus() == TaskStatus::tsExpect && FEvents && !Terminated())
        FEvents->PostEventDelayed(evTaskDue, task->action, task->channel);
}

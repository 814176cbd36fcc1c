#pragma once
// The wait thread of one armed scheduler task: it watches the clock and the task's status every
// 10 ms and, when the task is due (2 seconds before its start) and still armed, posts evTaskDue
// (a: action, b: channel uid) on the event bus from the user-interface thread. Created suspended;
// SetTask binds, arms and starts it; it frees itself when its body ends.
//
// The task is borrowed from the task list. The thread reaches it only through their shared
// TTaskWaitLink: a task freed by the list cuts the link and terminates the thread, which then
// ends without reading it.

#include "vcl/TThread.h"

#include <memory>

class CEventsManager;
struct __tagSchedullerTask;
struct TTaskWaitLink;

class CWaitTaskThread : public TThread
{
public:
    // Suspended, with no task; due events go to the given bus.
    explicit CWaitTaskThread(CEventsManager* events);
    ~CWaitTaskThread() override;

    // On a task whose status is not 0 nothing is bound, and the thread ends at once. Otherwise
    // binds the task and arms it; when arming fails (its start lies within 2 s or has passed) the
    // thread is marked terminated. Then the thread runs. Call once, on the user-interface thread.
    void SetTask(__tagSchedullerTask* task);

protected:
    void Execute() override;

private:
    // Posts evTaskDue when the task still exists and is armed (user-interface thread).
    void PostTaskDue();

    CEventsManager* FEvents;
    std::shared_ptr<TTaskWaitLink> FLink;
    // The task's start, copied when the body begins.
    double FStart = 0;
};

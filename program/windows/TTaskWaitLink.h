#pragma once
// The tie between a scheduler task and the wait thread watching it. Both hold it (shared): the
// task cuts it when it is freed, so the thread never reads a freed task; the thread cuts its own
// half when it ends, so the task never terminates a freed thread.

#include <mutex>

struct __tagSchedullerTask;
class CWaitTaskThread;

struct TTaskWaitLink
{
    std::mutex Lock;
    // guarded by Lock: Task, Thread
    __tagSchedullerTask* Task = nullptr;
    CWaitTaskThread* Thread = nullptr;
};

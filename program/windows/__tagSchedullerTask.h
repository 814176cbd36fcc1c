#pragma once
// One scheduler task: at its start, switch to a favourite channel and record it for its duration
// or only show it. The status follows the clock through RefreshTaskStatus (every reader goes
// through it), with a tolerance of 2 seconds. The status and the start are read by the task's
// wait thread while the user-interface thread may change them, so both are atomic; the other
// fields belong to the user-interface thread.

#include "vcl/IXMLNode.h"
#include "vcl/System.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct TTaskWaitLink;

// What a task does at its start.
enum TaskAction : std::uint8_t
{
    taNone = 0,
    taRecord = 1, // "Program recording"
    taView = 2    // "Viewing reminder"
};

// Scoped: the class library's tick styles already use the name tsNone.
enum class TaskStatus : std::uint8_t
{
    tsNone = 0,     // new or reset, not armed
    tsExpect = 1,   // armed, waiting for its start
    tsSkipped = 2,  // its start passed without it being run
    tsComplete = 3, // ran to its end
    tsExecuted = 4, // running
    tsAborted = 5   // a recording that ended before its planned end
};

struct __tagSchedullerTask
{
    // The tolerance of the status rules, in milliseconds.
    static constexpr std::int64_t ToleranceMs = 2000;

    __tagSchedullerTask();
    // Cuts the tie to a wait thread and asks that thread to end: it reads nothing of this task
    // any more.
    ~__tagSchedullerTask();
    __tagSchedullerTask(const __tagSchedullerTask&) = delete;
    __tagSchedullerTask& operator=(const __tagSchedullerTask&) = delete;

    // Name "", channel 0, action 0, duration 0, status 0, start now.
    void Reset();
    // Resets, then reads the six attributes; a missing or unreadable one keeps its reset value.
    // A task whose start, or a recording's length, is missing or cannot be read is Unreadable and
    // left unarmed (status 0), whatever status it was stored with. False only for a null node or
    // when the node failed.
    bool Load(IXMLNode* node);
    // The last Load could not read the task's start, or a recording's length.
    bool Unreadable() const { return FUnreadable; }
    // The last Load could not read the task's start, and no start was set since: the start holds
    // the time of loading for the status rules only. It is shown as no start and saved as it was
    // stored.
    bool StartUnread() const { return FStartUnread; }
    // Writes the six attributes (the status as GetStatus gives it; a start that could not be read
    // as its stored text, or not at all when it was missing); false when writing failed. KeptArmed:
    // a task that reads new (0) is written armed (1), as the user left it: it was disarmed only
    // because its tuner went away.
    bool Save(IXMLNode* node, bool KeptArmed = false);

    // The status after the clock's rules (it may rewrite the stored one); safe from any thread.
    TaskStatus RefreshTaskStatus();
    TaskStatus GetStatus() { return RefreshTaskStatus(); }
    // The stored status without the clock's rules.
    TaskStatus StoredStatus() const { return status.load(); }

    // From status 0 only: armed (1) when the start lies more than 2 s ahead.
    bool ArmTask();
    // From status 0 or 1 only: running (4) when the start lies within 2 s of now.
    bool StartTask();
    // From status 1 only: running (4) whatever the time. The runner takes a task up when it queues
    // it, within the 2 s of its start; its step on the user-interface thread may come later.
    bool TakeUpTask();
    // Ends a running task (3, or 5 for a recording ended 2 s or more before its planned end) or
    // disarms an armed one (2 when its start has passed, else 0); other statuses stay.
    void FinishTask();
    // Ends a running recording task that recorded nothing: 5, whatever the time (a task shorter
    // than the wait for its picture would otherwise read as complete).
    void AbortTask();
    // From status 4 only: skipped (2). The runner took the task up and then let it go without
    // running it; the status rules read it as new again while its start still lies ahead.
    void SkipTask();
    // From status 4 only, while the start lies more than 2 s ahead: armed (1) again. A task read
    // as running whose start is still to come never began (the runner takes a task up within 2 s
    // of its start): it is still the user's plan.
    bool ReplanTask();

    double GetStartTime() const { return start.load(); }
    // A different start is stored and the status becomes 0; an equal one changes nothing. Either
    // way it is a start that was set: one that could not be read is so no more.
    void SetStartTime(double value);

    // Same channel, action and start; for recordings also the same duration.
    bool IsEqual(const __tagSchedullerTask& other) const;
    // The duration as "hh:nn:ss".
    String GetDurationText() const;
    // The start as the locale's date and time; empty for a start that could not be read.
    String GetStartText() const;

    // Copies name, channel, action, duration and start (through SetStartTime) from another task,
    // an unread start as such.
    void AssignValues(const __tagSchedullerTask& other);

    // The tie to the wait thread watching this task; a new one is made on each call, and the
    // previous thread (if any) is asked to end.
    std::shared_ptr<TTaskWaitLink> NewWaitLink();

    // Milliseconds from b to a (a − b) for two date-time numbers, rounded.
    static std::int64_t MsBetween(double a, double b);

    String name;
    std::int32_t channel = 0;
    std::uint8_t action = taNone;
    std::uint32_t duration = 0;
    std::atomic<TaskStatus> status{TaskStatus::tsNone};
    // Days since 30 December 1899.
    std::atomic<double> start{0};

private:
    void CutWaitLink();

    std::shared_ptr<TTaskWaitLink> FWaitLink;
    bool FUnreadable = false;
    bool FStartUnread = false;
    // The unread start's attribute: whether there was one, and its text.
    bool FHadStartText = false;
    String FStartText;
};

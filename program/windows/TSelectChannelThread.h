#pragma once
// The start-up channel selection: after a tuner start it tunes the favourite that was selected when
// the favourites were last saved (GoToChannel (-1)), or, when a lost tuner restarts, the favourite
// the list still shows selected, while the starting side waits and keeps the user interface
// going. The selection touches windows (the list, the labels, the timers, the event
// bus's subscribers), so its work is handed to the user-interface thread (Synchronize), which the
// starting side keeps serving while it waits for done; the steps, events and results are those
// of the selection itself. Result is 1 only when the favourite was tuned (else the start tunes the
// tuner's own first channel). Result and done are atomics owned by the starting side: result is
// written before done, and read only once done is set. The thread frees itself.

#include "vcl/TThread.h"

#include <atomic>
#include <cstdint>

class TSelectChannelThread : public TThread
{
public:
    // Sets both flags to 0; with CreateSuspended false the thread runs at once.
    TSelectChannelThread(bool CreateSuspended, std::atomic<std::uint8_t>* Result, std::atomic<std::uint8_t>* Done);

protected:
    void Execute() override;

private:
    // On the user-interface thread: the selection, its log lines and its error.
    void SelectChannel();

    std::atomic<std::uint8_t>* FResult;
    std::atomic<std::uint8_t>* FDone;
};

// The starting side: starts the thread and waits for it, sleeping 1 ms at a time and processing
// the user-interface thread's messages; true when a favourite was chosen and its selection ran.
bool RunStartupChannelSelection();

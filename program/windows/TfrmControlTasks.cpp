// The control panel's scheduler task runner: re-arming the stored tasks when a tuner starts, the
// due task, its ActionTimer steps, and the scheduler and recorded-files windows opened from the
// panel. Not built yet: these handlers do nothing.

#include "windows/TfrmControl.h"

void TfrmControl::OnTunerStarted() {}

void TfrmControl::OnTunerStopped() {}

void TfrmControl::OnTaskDue(std::int32_t, std::int32_t) {}

void TfrmControl::OnTaskActionTimer(int) {}

void TfrmControl::OnShowFilesClick(TObject*) {}

void TfrmControl::btnSchedulerClick(TObject*) {}

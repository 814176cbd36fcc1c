#pragma once
// The tuner demo's form: the tuner control (TCHestan4) beside the list of every tuner it found,
// buttons for its requests (start and stop a tuner, live or time-shift preview, pause and resume,
// record), and the channel choice of an analog tuner or the service choice of a DVB-T tuner.
// Requests run one after another: a step is issued when the control's `operation` reads 0, polled
// every 20 ms as the program does.

#include "tuner/host/TCHestan4.h"
#include "vcl/TForm.h"

#include <deque>
#include <functional>
#include <string>

class TButton;
class TComboBox;
class TLabel;
class TListBox;
class TTimer;

class TTunerDemoForm : public TForm
{
public:
    // Folder for the record file and the time-shift buffer.
    TTunerDemoForm(TComponent* AOwner, const std::string& WorkFolder);
    ~TTunerDemoForm() override;

    // Detects the tuners, starts the first one on its first channel and shows its live picture.
    void StartFirstTuner();
    // True once the control shows a live picture.
    bool HasPicture() const;
    // Stops everything and releases the tuners (before the form goes).
    void Shutdown();

private:
    void Queue(std::function<void()> Step);
    void OnPoll(TObject* Sender);
    void FillTunerList();
    void Tune();
    void TuneService();
    void Status(const std::string& Text);

    std::string FWorkFolder;
    TCHestan4* FTuner = nullptr;
    TListBox* FTuners = nullptr;
    TComboBox* FChannels = nullptr;
    TLabel* FStatus = nullptr;
    TTimer* FPoll = nullptr;
    std::deque<std::function<void()>> FSteps;
    bool FChoicesDigital = false; // the combo box lists a multiplex's services
};

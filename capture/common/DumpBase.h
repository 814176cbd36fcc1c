#pragma once
// The base name of a capture server's raw dump files ("QEL_ATV" for the analog server, "QEL_DTV"
// for the digital one): in the user's data folder at first, beside the capture log once a log path
// is set, unless a caller chose a name of its own ("DumpFileName"), which then stays.

#include <string>

class DumpBase
{
public:
    // name: "QEL_ATV" or "QEL_DTV".
    explicit DumpBase(std::string name);

    const std::string& Base() const { return FBase; }
    bool Chosen() const { return FChosen; }

    // A new log path: the base moves to the log's folder, unless chosen or the path is empty.
    void FollowLogPath(const std::string& logPath);
    // "DumpFileName": an empty name keeps the old base; another one replaces it for good.
    void Choose(const std::string& base);

private:
    std::string FName;
    std::string FBase;
    bool FChosen = false;
};

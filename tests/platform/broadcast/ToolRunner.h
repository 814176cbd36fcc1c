#pragma once
// Runs an outside program with an argument vector and collects what it prints.
#include <string>
#include <vector>

namespace testing_support
{
struct ToolResult
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

ToolResult RunTool(const std::vector<std::string>& argv);
// A file in the system's temporary folder, removed with the object.
class TempFile
{
public:
    explicit TempFile(const std::string& suffix);
    ~TempFile();
    const std::string& Path() const { return FPath; }
    void Write(const std::vector<unsigned char>& bytes) const;

private:
    std::string FPath;
};
} // namespace testing_support

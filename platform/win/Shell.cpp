/*
 * Starts programs and hands documents, folders and addresses to the user's opener. ShellExecute
 * first tries the name as a program through FindProgram, unless it has a scheme; whatever is not a
 * program goes to Launcher::Open. Both ways end in Launcher::Start, which passes an argument
 * vector to CreateProcess. Failures travel through the last error, which ErrorResult turns into
 * the small codes ShellExecute returns.
 */
#include "win/Shell.h"

#include "win/KernelObject.h"
#include "win/LastError.h"
#include "win/Processes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool IsProgramFile(const std::string& path)
{
    struct stat status
    {};
    // Folders usually carry execute permission too, so the regular-file test is what keeps them
    // from passing as programs.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program a name stands for: a path with '/' as it is, a bare name from PATH; empty when the
// name does not name a program.
std::string FindProgram(const std::string& name, const std::string& directory)
{
    if (name.find('/') != std::string::npos)
    {
        // A relative path is resolved against the directory the program will start in: "bin/tool"
        // with "/opt/x" gives "/opt/x/bin/tool".
        const std::string path = name.front() == '/' || directory.empty() ? name : directory + "/" + name;
        return IsProgramFile(path) ? path : std::string();
    }
    const char* pathVariable = std::getenv("PATH");
    std::string list = pathVariable ? pathVariable : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size())
    {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = list.substr(start, end - start);
        // Empty and relative PATH entries are skipped, so a bare name is not looked up in the
        // current folder through them.
        if (!folder.empty() && folder.front() == '/' && IsProgramFile(folder + "/" + name))
            return folder + "/" + name;
        // After the last entry end equals the list's size, so start passes it and the loop ends.
        start = end + 1;
    }
    return {};
}

// "http:", "mailto:", "file:" and the like: letters, digits, '+', '-', '.' before a colon.
bool HasScheme(const std::string& target)
{
    const auto colon = target.find(':');
    // At least two characters must precede the colon, so a drive letter as in "C:\x" is not taken
    // for a scheme.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (std::size_t i = 0; i < colon; ++i)
    {
        const auto c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

HINSTANCE Result(INT_PTR value)
{
    return reinterpret_cast<HINSTANCE>(value);
}

// Reads the last error, so it must be called straight after the failed start, before another call
// can change it.
INT_PTR ErrorResult()
{
    switch (GetLastError())
    {
    case ERROR_FILE_NOT_FOUND:
        return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
        return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
        return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
        return SE_ERR_OOM;
    default:
        return SE_ERR_NOASSOC;
    }
}
} // namespace

namespace Launcher
{
std::string Opener()
{
    const char* opener = std::getenv("QEL_OPENER");
    return opener && *opener ? std::string(opener) : std::string("xdg-open");
}

bool Start(const std::vector<std::string>& arguments, const std::string& directory, DWORD* pid)
{
    PROCESS_INFORMATION info;
    if (!CreateProcess(arguments, directory.empty() ? nullptr : directory.c_str(), &info))
        return false;
    if (pid)
        *pid = info.dwProcessId;
    CloseHandle(info.hProcess); // the program runs on; it is reaped once it ends
    return true;
}

bool Open(const std::string& target)
{
    if (target.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const std::string argument = target.front() == '-' ? "./" + target : target;
    return Start({Opener(), argument}, {});
}

std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> result;
    std::string current;
    bool inQuotes = false;
    // Tells an empty quoted argument from no argument at all: the text a "" b gives three
    // arguments, the second empty, while a run of blanks adds none.
    bool hasArgument = false;
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const char c = parameters[i];
        if (c == '\\' && i + 1 < parameters.size() && parameters[i + 1] == '"')
        {
            current += '"';
            hasArgument = true;
            ++i;
        }
        else if (c == '"')
        {
            // Inside quotes a doubled quote stands for one character: "a""b" yields a"b. Outside
            // quotes the first of the pair opens a group and the second closes it.
            if (inQuotes && i + 1 < parameters.size() && parameters[i + 1] == '"')
            {
                current += '"';
                ++i;
            }
            else
                inQuotes = !inQuotes;
            hasArgument = true;
        }
        else if ((c == ' ' || c == '\t') && !inQuotes)
        {
            if (hasArgument)
                result.push_back(current);
            current.clear();
            hasArgument = false;
        }
        else
        {
            current += c;
            hasArgument = true;
        }
    }
    // The last argument has no blank behind it. An unclosed quote is accepted too, and its group
    // runs to the end of the text.
    if (hasArgument)
        result.push_back(current);
    return result;
}
} // namespace Launcher

HINSTANCE ShellExecute(HWND /*hwnd*/, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT /*nShowCmd*/)
{
    if (lpOperation && *lpOperation && std::strcmp(lpOperation, "open") != 0 &&
        std::strcmp(lpOperation, "explore") != 0)
    {
        SetLastError(ERROR_NO_ASSOCIATION);
        return Result(SE_ERR_NOASSOC);
    }
    if (!lpFile || !*lpFile)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return Result(SE_ERR_FNF);
    }
    const std::string file = lpFile;
    const std::string directory = lpDirectory ? lpDirectory : "";
    // A target with a scheme skips the program search, so an address containing '/' is not tried
    // as a path.
    if (const std::string program = HasScheme(file) ? std::string() : FindProgram(file, directory); !program.empty())
    {
        std::vector<std::string> arguments{program};
        for (auto& argument : Launcher::SplitParameters(lpParameters ? lpParameters : ""))
            arguments.push_back(std::move(argument));
        // 42 carries no meaning beyond being above 32, the limit for errors.
        return Launcher::Start(arguments, directory) ? Result(42) : Result(ErrorResult());
    }
    std::string target = file;
    if (!HasScheme(file))
    {
        if (target.front() != '/' && !directory.empty())
            target = directory + "/" + target;
        struct stat status
        {};
        // Checked here because Open only reports whether the opener started, not whether it found
        // the document.
        if (stat(target.c_str(), &status) != 0)
        {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return Result(SE_ERR_FNF);
        }
    }
    return Launcher::Open(target) ? Result(42) : Result(ErrorResult());
}

/*
 * Starts programs with posix_spawnp and gives out handles to them. A table under one lock maps
 * each child's pid to a shared record, and a handle holds that same record together with its own
 * access rights. Starting and opening go through the table and first sweep out finished entries;
 * terminating and reading the exit code go from the handle straight to the record, without the
 * table lock.
 */
#include "win/Processes.h"

#include "win/LastError.h"
#include "win/ProcessObject.h"
#include "win/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char** environ;

namespace
{
struct ChildTable
{
    std::mutex lock; // guarded by lock: children, outputFile
    std::map<pid_t, std::shared_ptr<ChildProcessRecord>> children;
    std::string outputFile; // empty: the children share this process's output
};

ChildTable& Children()
{
    static auto* table = new ChildTable; // never destroyed: handles may be closed during exit
    return *table;
}

// Forgets programs that have ended and that no handle names any more. Called with the lock held.
void Sweep(ChildTable& table)
{
    for (auto it = table.children.begin(); it != table.children.end();)
    {
        // A count of 1 means only the table still holds the record. Both tests are needed: a
        // running program without handles stays so that OpenProcess can find it, and an ended one
        // with an open handle keeps its entry until a sweep after that handle is gone.
        if (it->second.use_count() == 1 && it->second->HasEnded())
            it = table.children.erase(it);
        else
            ++it;
    }
}

// Ties the spawn actions to a scope, so that every return from CreateProcess frees them.
struct SpawnActions
{
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
};
} // namespace

void SetChildOutputFile(const std::string& path)
{
    auto& table = Children();
    std::lock_guard guard(table.lock);
    table.outputFile = path;
}

BOOL CreateProcess(const std::vector<std::string>& arguments, LPCSTR lpCurrentDirectory,
                   LPPROCESS_INFORMATION lpProcessInformation)
{
    if (arguments.empty() || arguments.front().empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnActions actions;
    if (lpCurrentDirectory && *lpCurrentDirectory)
        posix_spawn_file_actions_addchdir_np(&actions.actions, lpCurrentDirectory);

    auto& table = Children();
    // Held from the sweep to the registration, so OpenProcess on another thread cannot look for
    // the new pid before its record is in the table.
    std::lock_guard guard(table.lock);
    Sweep(table);
    // A file that cannot be opened leaves the child this process's own output.
    const WinKernel::UniqueFd output(
        table.outputFile.empty() ? -1 : open(table.outputFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    // Opened without O_CREAT, so the file has to exist already; append mode makes the writes of
    // several children land at its end. The dup2 copies do not carry O_CLOEXEC and so survive into
    // the child.
    if (output.Valid())
    {
        posix_spawn_file_actions_adddup2(&actions.actions, output.Get(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions.actions, output.Get(), STDERR_FILENO);
    }
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv[0], &actions.actions, nullptr, argv.data(), environ);
    if (result != 0)
    {
        SetLastError(result == ENOENT || result == ENOEXEC || result == EACCES ? ERROR_FILE_NOT_FOUND
                                                                               : Win32ErrorFromErrno(result));
        return FALSE;
    }
    auto record = std::make_shared<ChildProcessRecord>(pid);
    table.children[pid] = record;
    HANDLE handle = RegisterKernelObject(std::make_shared<ProcessObject>(record, PROCESS_ALL_ACCESS));
    // Without a structure to fill, the handle is closed at once; the program runs on, and its
    // table entry remains until it has ended and been swept.
    if (lpProcessInformation)
    {
        lpProcessInformation->hProcess = handle;
        lpProcessInformation->hThread = nullptr;
        lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
        lpProcessInformation->dwThreadId = 0;
    }
    else
        CloseHandle(handle);
    return TRUE;
}

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL /*bInheritHandle*/, DWORD dwProcessId)
{
    auto& table = Children();
    std::lock_guard guard(table.lock);
    Sweep(table);
    auto it = table.children.find(static_cast<pid_t>(dwProcessId));
    if (it == table.children.end())
    {
        SetLastError(dwProcessId == 0 ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return RegisterKernelObject(std::make_shared<ProcessObject>(it->second, dwDesiredAccess));
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode)
{
    auto process = LookupKernelObjectAs<ProcessObject>(hProcess);
    if (!process)
        return FALSE;
    if (!process->Allows(PROCESS_TERMINATE))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return process->Record().Terminate(uExitCode) ? TRUE : FALSE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    auto process = LookupKernelObjectAs<ProcessObject>(hProcess);
    if (!process)
        return FALSE;
    // One of the two rights is enough, since Allows passes on any shared bit.
    if (!process->Allows(PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!lpExitCode)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpExitCode = process->Record().ExitCode();
    return TRUE;
}

/*
 * Lets processes of one user find and message each other's windows over Unix sockets. Announce
 * opens a socket named after the process ID in the private runtime folder and starts a thread, on
 * which Serve accepts clients one at a time and ServeClient answers a fixed-size Request with a
 * Reply. On the asking side, FindRemote tries the sockets in that folder, while the other calls go
 * straight to the process whose ID sits in the upper half of the window handle. A connection
 * carries one request.
 */
#include "win/InstanceChannel.h"

#include "win/Activation.h"
#include "win/LastError.h"
#include "win/PrivateFolder.h"
#include "win/SystemPaths.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace WinUser
{
namespace
{
// These numbers travel between processes, so changing one breaks talk with a process built with
// the old value.
enum class Op : std::uint32_t
{
    Find = 1,
    Send = 2,
    Post = 3,
    Foreground = 4,
    IsWindow = 5
};

// Sent as raw bytes, so both ends must agree on size and layout; a request with another Magic is
// dropped without a reply.
struct Request
{
    std::uint32_t Magic = 0x51454C57; // "QELW"
    Op Operation = Op::Find;
    std::uint32_t Message = 0;
    std::uint32_t Flags = 0; // 1: class given, 2: title given
    std::uint64_t Window = 0;
    std::uint64_t WParam = 0;
    std::int64_t LParam = 0;
    char ClassName[256] = {};
    char Title[256] = {};
};

struct Reply
{
    std::uint32_t Ok = 0;
    // Fills the gap before the 64-bit fields, so no padding bytes are sent.
    std::uint32_t Reserved = 0;
    std::int64_t Result = 0;
    std::uint64_t Window = 0;
};

const char* const SocketPrefix = "qel-windows-";
const char* const SocketSuffix = ".sock";

// Process 4321 gets qel-windows-4321.sock; FindRemote takes the number back out of the name.
std::string SocketPath(pid_t pid)
{
    return SystemPaths::Runtime() + "/" + SocketPrefix + std::to_string(pid) + SocketSuffix;
}

// A stream socket may move part of the data per call, so this loops until all of it is through. A
// peer that closes early gives false, and MSG_NOSIGNAL turns a broken connection into an error
// instead of SIGPIPE.
bool FullIo(int fd, void* data, std::size_t size, bool write)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t n = write ? ::send(fd, bytes, size, MSG_NOSIGNAL) : ::recv(fd, bytes, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Owns the descriptor and closes it on every way out; copying is barred because two owners would
// close it twice.
class Socket
{
public:
    explicit Socket(int fd = -1) : FFd(fd) {}
    ~Socket()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

bool FillAddress(sockaddr_un& address, const std::string& path)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, so a path as long as the buffer is refused.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool ProcessGone(pid_t pid)
{
    // Signal 0 sends nothing and just tests for the process. A failure such as EPERM means it
    // exists, so ESRCH alone counts.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// One request to the process that owns the socket; false when it cannot be reached.
bool Ask(pid_t pid, const Request& request, Reply& reply)
{
    // A handle with an empty upper half gives 0 here and has no process to ask.
    if (pid <= 0)
        return false;
    const std::string path = SocketPath(pid);
    sockaddr_un address;
    if (!FillAddress(address, path))
        return false;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0)
        return false;
    if (::connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        // A live process may refuse a connection for the moment, so its socket file is kept.
        if (ProcessGone(pid))
            ::unlink(path.c_str()); // a stale announcement
        return false;
    }
    // FullIo takes a non-const pointer because it serves both directions.
    Request copy = request;
    return FullIo(socket.Get(), &copy, sizeof(copy), true) && FullIo(socket.Get(), &reply, sizeof(reply), false);
}

pid_t PidOf(HWND hwnd)
{
    // The upper 32 bits hold the process ID: 0x000010E100000007 belongs to process 0x10E1, which
    // is 4321.
    return static_cast<pid_t>(reinterpret_cast<ULONG_PTR>(hwnd) >> 32);
}
} // namespace

InstanceChannel& InstanceChannel::Instance()
{
    static InstanceChannel channel;
    return channel;
}

InstanceChannel::~InstanceChannel()
{
    std::lock_guard guard(FLock);
    if (FListen < 0)
        return;
    // Set before the shutdown, so that when the blocked accept4 wakes, the serving loop ends.
    FStopping = true;
    ::shutdown(FListen, SHUT_RDWR);
    // The thread is joined before the descriptor is closed, since the number could otherwise be
    // reused while Serve still accepts on it.
    if (FThread.joinable())
        FThread.join();
    ::close(FListen);
    ::unlink(FPath.c_str());
}

bool InstanceChannel::IsPlainMessage(UINT msg)
{
    // WParam and LParam cross as bare numbers, so a message whose parameters point to memory would
    // mean nothing in the other process. WM_USER (0x0400) passes and WM_APP (0x8000) does not;
    // both the sender and the receiver check.
    return msg == WM_NULL || msg == WM_CLOSE || (msg >= WM_USER && msg < WM_APP);
}

void InstanceChannel::Announce()
{
    std::lock_guard guard(FLock);
    // Already announced, so repeated calls do nothing.
    if (FListen >= 0)
        return;
    // The announcement goes only into a folder nobody else can reach.
    if (!WinKernel::OpenPrivateFolder(SystemPaths::Runtime()).Valid())
        return;
    FPath = SocketPath(::getpid());
    sockaddr_un address;
    if (!FillAddress(address, FPath))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::unlink(FPath.c_str());
    // bind fails when the path exists, hence the unlink before it, which clears a file left by an
    // earlier process with the same ID.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0)
    {
        ::close(fd);
        return;
    }
    ::chmod(FPath.c_str(), 0600);
    // Set before the thread starts, because Serve reads it, and after every step that can fail, so
    // a failed call can be repeated.
    FListen = fd;
    FThread = std::thread([this] { Serve(); });
}

void InstanceChannel::Serve()
{
    while (!FStopping)
    {
        const int client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
        {
            // An interrupted call or a client that gave up is passing; other errors, including
            // those after the shutdown, end the thread.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        Socket socket(client);
        ucred peer{};
        socklen_t length = sizeof(peer);
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
            continue; // only this user's processes are served
        ServeClient(client);
    }
}

void InstanceChannel::ServeClient(int fd)
{
    Request request;
    // A partial request is dropped along with one of another Magic.
    if (!FullIo(fd, &request, sizeof(request), false) || request.Magic != Request{}.Magic)
        return;
    // The text comes from another process and may fill its array, so it is terminated before use
    // as a string.
    request.ClassName[sizeof(request.ClassName) - 1] = '\0';
    request.Title[sizeof(request.Title) - 1] = '\0';
    Reply reply;
    const auto hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(request.Window));
    const bool local = hwnd && PidOf(hwnd) == ::getpid();
    switch (request.Operation)
    {
    case Op::Find:
    {
        // Only this process's own windows answer: asking on would loop between processes.
        HWND found = FindLocalWindow((request.Flags & 1) ? request.ClassName : nullptr,
                                     (request.Flags & 2) ? request.Title : nullptr);
        if (found && PidOf(found) == ::getpid())
        {
            reply.Ok = 1;
            reply.Window = reinterpret_cast<ULONG_PTR>(found);
        }
        break;
    }
    case Op::Send:
    case Op::Post:
        if (local && IsWindow(hwnd) && IsPlainMessage(request.Message))
        {
            reply.Ok = 1;
            // SendMessage returns after the window has handled the message, so the asking process
            // waits, and so do further clients.
            if (request.Operation == Op::Send)
                reply.Result = SendMessage(hwnd, request.Message, static_cast<WPARAM>(request.WParam),
                                           static_cast<LPARAM>(request.LParam));
            else
                reply.Ok = PostMessage(hwnd, request.Message, static_cast<WPARAM>(request.WParam),
                                       static_cast<LPARAM>(request.LParam))
                               ? 1
                               : 0;
        }
        break;
    case Op::Foreground:
        reply.Ok = local && SetForegroundWindow(hwnd) ? 1 : 0;
        break;
    case Op::IsWindow:
        reply.Ok = local && IsWindow(hwnd) ? 1 : 0;
        break;
    }
    // Refusals are answered as well, with Ok left at 0.
    FullIo(fd, &reply, sizeof(reply), true);
}

HWND InstanceChannel::FindRemote(LPCSTR className, LPCSTR title)
{
    Request request;
    request.Operation = Op::Find;
    if (className)
    {
        // Longer names are refused, not cut, since a shortened one could match a different window.
        // The limit is 255 characters.
        if (std::strlen(className) >= sizeof(request.ClassName))
            return nullptr;
        std::strcpy(request.ClassName, className);
        // The flag tells an empty name from one that was not given.
        request.Flags |= 1;
    }
    if (title)
    {
        if (std::strlen(title) >= sizeof(request.Title))
            return nullptr;
        std::strcpy(request.Title, title);
        request.Flags |= 2;
    }
    // Sockets are asked for only in this user's own folder.
    if (!WinKernel::OpenPrivateFolder(SystemPaths::Runtime()).Valid())
        return nullptr;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SystemPaths::Runtime(), error))
    {
        const std::string name = entry.path().filename().string();
        // The length test requires at least one character between prefix and suffix, so the number
        // parsed below is not empty.
        if (name.rfind(SocketPrefix, 0) != 0 || name.size() <= std::strlen(SocketPrefix) + std::strlen(SocketSuffix) ||
            name.substr(name.size() - std::strlen(SocketSuffix)) != SocketSuffix)
            continue;
        const std::string digits = name.substr(std::strlen(SocketPrefix),
                                               name.size() - std::strlen(SocketPrefix) - std::strlen(SocketSuffix));
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid == ::getpid())
            continue;
        Reply reply;
        // The handle must carry the ID of the process that answered, because later calls are sent
        // by that ID.
        if (Ask(pid, request, reply) && reply.Ok && PidOf(reinterpret_cast<HWND>(reply.Window)) == pid)
            return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(reply.Window));
    }
    return nullptr;
}

bool InstanceChannel::SendRemote(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool post, LRESULT& result)
{
    result = 0;
    if (!IsPlainMessage(msg))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    Request request;
    request.Operation = post ? Op::Post : Op::Send;
    request.Window = reinterpret_cast<ULONG_PTR>(hwnd);
    request.Message = msg;
    request.WParam = wParam;
    request.LParam = lParam;
    Reply reply;
    // An unreachable process and a refusal look the same to the caller, and result stays 0.
    if (!Ask(PidOf(hwnd), request, reply) || !reply.Ok)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    result = static_cast<LRESULT>(reply.Result);
    return true;
}

bool InstanceChannel::SetForegroundRemote(HWND hwnd)
{
    Request request;
    request.Operation = Op::Foreground;
    request.Window = reinterpret_cast<ULONG_PTR>(hwnd);
    Reply reply;
    // False also when the owning process cannot be reached.
    return Ask(PidOf(hwnd), request, reply) && reply.Ok;
}

bool InstanceChannel::IsRemoteWindow(HWND hwnd)
{
    Request request;
    request.Operation = Op::IsWindow;
    request.Window = reinterpret_cast<ULONG_PTR>(hwnd);
    Reply reply;
    return Ask(PidOf(hwnd), request, reply) && reply.Ok;
}
} // namespace WinUser

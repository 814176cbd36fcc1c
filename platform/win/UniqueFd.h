/*
 * Ownership can be moved but not copied, and a negative value means that nothing is held, so a
 * moved-from holder closes nothing.
 */
#pragma once
// A POSIX file descriptor closed when its holder goes.

#include <unistd.h>

namespace WinKernel
{
class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) : FFd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : FFd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    // Closes the descriptor held so far, then takes over the new one; without an argument the
    // holder ends up empty.
    void Reset(int fd = -1)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};
} // namespace WinKernel

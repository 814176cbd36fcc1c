#pragma once
// A sequence of bytes with a position: the base of memory and file streams.

#include "vcl/TObject.h"

#include <cstdint>

enum TSeekOrigin
{
    soBeginning,
    soCurrent,
    soEnd
};

class TStream : public TObject
{
public:
    // Reads or writes up to Count bytes at the position and moves it; the number of bytes moved.
    virtual int Read(void* Buffer, int Count) = 0;
    virtual int Write(const void* Buffer, int Count) = 0;
    // Moves the position; the new position.
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

    // Exactly Count bytes, or EReadError / EWriteError.
    void ReadBuffer(void* Buffer, int Count);
    void WriteBuffer(const void* Buffer, int Count);

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t Value) { Seek(Value, soBeginning); }
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t NewSize) = 0;

    // Copies Count bytes from Source's position; with Count 0, the whole of Source from its
    // start. The number of bytes copied.
    std::int64_t CopyFrom(TStream* Source, std::int64_t Count);
};

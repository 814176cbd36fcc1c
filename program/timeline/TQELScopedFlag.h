#pragma once
// A flag set for the life of a scope and cleared when it ends, also when a handler called inside
// throws.

struct TQELScopedFlag
{
    bool& Flag;
    explicit TQELScopedFlag(bool& F) : Flag(F) { Flag = true; }
    ~TQELScopedFlag() { Flag = false; }
    TQELScopedFlag(const TQELScopedFlag&) = delete;
    TQELScopedFlag& operator=(const TQELScopedFlag&) = delete;
};

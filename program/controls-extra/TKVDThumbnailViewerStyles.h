#pragma once
// The thumbnail browser's six show/allow switches; each change is announced with its number.

#include "vcl/Closure.h"
#include "vcl/TPersistent.h"

using TKVDOptionChangeEvent = TClosure<void(TObject* Sender, int Option)>;

class TKVDThumbnailViewerStyles : public TPersistent
{
public:
    // 0 removable drives, 1 CD drives, 2 RAM disks are listed; 3 several items may be selected;
    // 4 files lying on the Desktop are listed; 5 folders are listed.
    bool fvsShowRemovable() const { return FValues[0]; }
    void SetfvsShowRemovable(bool Value) { Set(0, Value); }
    bool fvsShowCD() const { return FValues[1]; }
    void SetfvsShowCD(bool Value) { Set(1, Value); }
    bool fvsShowRAM() const { return FValues[2]; }
    void SetfvsShowRAM(bool Value) { Set(2, Value); }
    bool fvsAllowMultiSelect() const { return FValues[3]; }
    void SetfvsAllowMultiSelect(bool Value) { Set(3, Value); }
    bool fvsShowFileFromDesctop() const { return FValues[4]; }
    void SetfvsShowFileFromDesctop(bool Value) { Set(4, Value); }
    bool fvsShowFolder() const { return FValues[5]; }
    void SetfvsShowFolder(bool Value) { Set(5, Value); }

    TKVDOptionChangeEvent OnOptionChange;

private:
    // Stores a changed value and announces the option's number.
    void Set(int Option, bool Value);

    bool FValues[6] = {true, true, true, true, true, true};
};

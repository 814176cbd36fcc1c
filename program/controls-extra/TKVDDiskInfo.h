#pragma once
// How the space of one disk is divided: a horizontal bar of a used, a free and (with
// EnableRemaining) a remaining segment, and under it a legend of one entry per segment (a colour
// square or skin picture, a caption and the segment's size). The control measures the disk that
// holds DiskLitter when the path is set, at construction and every 3000 ms; the remaining size is
// given by its owner in bytes. With a "diskinfo" record (TKVDDiskInfoSkinData) whose "skinrect" is
// not empty each segment is built of a left cap, a stretched middle and a right cap from the skin;
// otherwise it draws plain coloured bars.
//
// Measuring, properties and life cycle here; drawing in TKVDDiskInfoPaint.cpp.

#include "skin/TspSkinCustomControl.h"

#include <memory>

class TKVDDiskInfoSkinData;
class TTimer;

class TKVDDiskInfo : public TspSkinCustomControl
{
public:
    explicit TKVDDiskInfo(TComponent* AOwner);
    ~TKVDDiskInfo() override;

    bool EnableRemaining() const { return FEnableRemaining; }
    void setNeedRemaining(bool Value);
    void SetEnableRemaining(bool Value) { setNeedRemaining(Value); }
    // The path whose disk is measured ("/" after construction); writing measures at once, an
    // empty text is ignored.
    const String& DiskLitter() const { return FDiskLitter; }
    void SetDiskLitter(const String& Value) { fillDiskInfo(Value); }
    const String& CaptionUsed() const { return FCaptionUsed; }
    void setCaptionUsed(const String& Value);
    const String& CaptionFree() const { return FCaptionFree; }
    void setCaptionFree(const String& Value);
    const String& CaptionRemaining() const { return FCaptionRemaining; }
    void setCaptionRemaining(const String& Value);

    // Measures the disk holding Path (the setter of DiskLitter and the timer's work). A disk that
    // cannot be measured shows as all used with "0.0 MB" texts; sizes keep their last values.
    void fillDiskInfo(const String& Path);
    // The remaining size in bytes: its text and its share of the last measured total.
    void setRemainingSpace(double Bytes);
    // Sets the used or remaining share directly (the next measurement replaces the used one).
    void setDbgUsedSpace(double Share);
    void setDbgRemainingSpace(double Share);

    // What the last measurement found, in bytes, and the shares and texts the bar shows.
    double TotalSize() const { return FTotalSize; }
    double FreeSize() const { return FFreeSize; }
    double UsedSize() const { return FUsedSize; }
    double RemainingSize() const { return FRemainingSize; }
    double UsedShare() const { return FUsedShare; }
    double RemainingShare() const { return FRemainingShare; }
    const String& UsedText() const { return FUsedText; }
    const String& FreeText() const { return FFreeText; }
    const String& RemainingText() const { return FRemainingText; }

    // A number of bytes as the legend shows it: megabytes, or gigabytes above 1024 MB, with four
    // significant digits and two decimals ("1.50 GB", "1024.00 MB").
    static String SizeText(double Bytes);

    void ChangeSkinData() override;
    // The control keeps the size its owner gives it.
    void CalcSize(int& W, int& H) override;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    void OnTimer(TObject* Sender);

    // Drawing (TKVDDiskInfoPaint.cpp), each a no-op without a bitmap.
    void DrawControl(TBitmap* B);
    void PrepareDrawCanvas(TBitmap* B);
    void DrawUsedSpace(TBitmap* B);
    void DrawFreeSpace(TBitmap* B);
    void DrawRemainingSpace(TBitmap* B);
    void DrawLegendSpace(TBitmap* B);
    // The record when it gives a bar picture ("skinrect" not empty), else null.
    const TKVDDiskInfoSkinData* DrawRecord() const;

    bool FEnableRemaining = false;
    String FDiskLitter = "/";
    String FCaptionUsed = "Used";
    String FCaptionFree = "Free";
    String FCaptionRemaining = "Remaining";
    double FTotalSize = 0;
    double FFreeSize = 0;
    double FUsedSize = 0;
    double FRemainingSize = 0;
    double FUsedShare = 0;
    double FRemainingShare = 0;
    String FUsedText = "0.0 MB";
    String FFreeText = "0.0 MB";
    String FRemainingText = "0.0 MB";
    std::unique_ptr<TTimer> FTimer;
};

namespace Kvddiskinfo
{
// Puts the disk bar on the palette page "KVDComponents".
void Register();
} // namespace Kvddiskinfo

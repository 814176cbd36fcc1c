/*
 * Measures one disk and keeps the result as sizes, shares and texts that the paint code reads. The
 * constructor, the timer and a new path lead to fillDiskInfo, which writes this state and asks for
 * a repaint. The remaining size comes from the owner instead and becomes a share of the last
 * measured total, so it belongs after a measurement. Both image callbacks end in DrawControl,
 * which chooses between skin and plain drawing itself.
 */
#include "controls-extra/TKVDDiskInfo.h"

#include "controls/TKVDDiskInfoSkinData.h"
#include "vcl/ComponentClasses.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TTimer.h"
#include "win/Disks.h"

#include <algorithm>
#include <cstdint>

TKVDDiskInfo::TKVDDiskInfo(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "KVDDiscInfo";
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetInterval(3000);
    FTimer->SetOnTimer([this](TObject* Sender) { OnTimer(Sender); });
    FTimer->SetEnabled(true);
    // The default disk is measured now, not only at the first tick.
    OnTimer(this);
}

TKVDDiskInfo::~TKVDDiskInfo()
{
    // The handler holds this, so the timer is stopped and destroyed before the rest of the control
    // goes.
    FTimer->SetEnabled(false);
    FTimer.reset();
}

bool TKVDDiskInfo::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TKVDDiskInfoSkinData*>(Record) != nullptr;
}

const TKVDDiskInfoSkinData* TKVDDiskInfo::DrawRecord() const
{
    const auto* Record = SkinRecordAs<TKVDDiskInfoSkinData>();
    if (!Record || Record->SkinRect.right <= Record->SkinRect.left || Record->SkinRect.bottom <= Record->SkinRect.top)
        return nullptr;
    return Record;
}

void TKVDDiskInfo::setNeedRemaining(bool Value)
{
    FEnableRemaining = Value;
    Invalidate();
}

void TKVDDiskInfo::setCaptionUsed(const String& Value)
{
    FCaptionUsed = Value;
    Invalidate();
}

void TKVDDiskInfo::setCaptionFree(const String& Value)
{
    FCaptionFree = Value;
    Invalidate();
}

void TKVDDiskInfo::setCaptionRemaining(const String& Value)
{
    FCaptionRemaining = Value;
    Invalidate();
}

String TKVDDiskInfo::SizeText(double Bytes)
{
    double Size = Bytes / 1024 / 1024;
    String Unit = " MB";
    if (Size > 1024)
    {
        Size /= 1024;
        Unit = " GB";
    }
    return FloatToStrF(Size, ffFixed, 4, 2) + Unit;
}

void TKVDDiskInfo::fillDiskInfo(const String& Path)
{
    if (Path.empty())
        return;
    FDiskLitter = Path;
    // The failure result is stored first and replaced only if the query below succeeds.
    FUsedShare = 1.0;
    FUsedText = "0.0 MB";
    FFreeText = "0.0 MB";
    ULARGE_INTEGER FreeToCaller{}, Total{};
    // The free figure is what the calling user may use, so space withheld by a quota counts as
    // used. With a total of 1000 and 250 free, 750 are used and the share is 0.75. The divisor is
    // at least 1, which keeps a zero total from dividing by zero.
    if (GetDiskFreeSpaceEx(Path.c_str(), &FreeToCaller, &Total, nullptr) == 1)
    {
        FTotalSize = static_cast<double>(static_cast<std::int64_t>(Total.QuadPart));
        FFreeSize = std::max(0.0, static_cast<double>(static_cast<std::int64_t>(FreeToCaller.QuadPart)));
        FFreeText = SizeText(FFreeSize);
        FUsedSize = FTotalSize - FFreeSize;
        FUsedText = SizeText(FUsedSize);
        FUsedShare = FUsedSize / std::max(1.0, FTotalSize);
    }
    Invalidate();
}

void TKVDDiskInfo::setRemainingSpace(double Bytes)
{
    FRemainingSize = Bytes;
    FRemainingText = SizeText(Bytes);
    // With 400 GB measured, 100 GB give 0.25. A later measurement does not recompute this share.
    FRemainingShare = Bytes / std::max(1.0, FTotalSize);
    Invalidate();
}

void TKVDDiskInfo::setDbgUsedSpace(double Share)
{
    FUsedShare = Share;
    Invalidate();
}

void TKVDDiskInfo::setDbgRemainingSpace(double Share)
{
    FRemainingShare = Share;
    Invalidate();
}

void TKVDDiskInfo::OnTimer(TObject*)
{
    fillDiskInfo(FDiskLitter);
}

void TKVDDiskInfo::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    if (!ComponentState().Contains(csDestroying))
        Invalidate();
}

void TKVDDiskInfo::CalcSize(int& W, int& H)
{
    (void)W;
    (void)H;
}

void TKVDDiskInfo::CreateControlSkinImage(TBitmap* B)
{
    DrawControl(B);
}

void TKVDDiskInfo::CreateControlDefaultImage(TBitmap* B)
{
    DrawControl(B);
}

namespace Kvddiskinfo
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDDiskInfo>("TKVDDiskInfo")});
}
} // namespace Kvddiskinfo

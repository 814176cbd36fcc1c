#pragma once
// The channel records of one tuner device, grouped by a numeric group uid, read from and written
// to the program's channel files ("settings.xml", "favorites.xml"). A file holds the channels of
// every device the user has used; a list reads and rewrites only its own device's `channels`
// element and keeps everything else in the file.
//
// Two addressing modes for GetChannel, Count, IndexOf and DeleteChannel: with a current group,
// positions count within it; with none, over all groups end to end in ascending uid order.

#include "devices/QELSafeList.h"
#include "devices/_tagChannel.h"
#include "vcl/IXMLNode.h"
#include "vcl/System.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class TXMLDocument;

class CChannelList
{
public:
    using Group = QELSafeList<_tagChannel>;

    CChannelList();
    virtual ~CChannelList();
    CChannelList(const CChannelList&) = delete;
    CChannelList& operator=(const CChannelList&) = delete;

    // The device whose element Load and Save use, and the record kind NewChannel makes: type word
    // low byte 1 analog, 2 digital with the standard in the second byte (1 ATSC, 2 DVB-S,
    // 3 DVB-T, 4 DVB-C). Does not clear the list.
    void SetDevice(const String& deviceName, std::uint32_t deviceType);
    const String& DeviceName() const { return FDeviceName; }
    std::uint32_t DeviceType() const { return FDeviceType; }

    // Replaces the contents with the file's channels of this device. False, with an empty list
    // and the reason in LastError, when the file is missing or cannot be read.
    bool LoadFromFile(const String& path);
    // Writes this device's channels into the file (the remembered one for an empty path), keeping
    // the rest of it. False, with the reason in LastError, when no path is known, when the file
    // exists but cannot be read (it is then left as it is), or when writing fails (the old file
    // stays whole).
    bool SaveToFile(const String& path);
    // Why the last LoadFromFile or SaveToFile failed; empty after a success.
    const String& LastError() const { return FLastError; }
    const String& FilePath() const { return FFilePath; }

    // Reads this device's `channels` element; true and nothing changed when the device has none.
    virtual bool Load(TXMLDocument* document);
    // Rewrites this device's `channels` element, creating what is missing above it; a group Load
    // passed over for its uid (0, missing or beyond 32 bits) but that holds channels is kept as it is.
    virtual bool Save(TXMLDocument* document);

    // Frees all groups and records; no current group.
    void Clear();
    // Frees the records of the current group; the group stays.
    void ClearCurrentGroup();
    // Makes the group current, creating it when new; 0 selects all groups.
    void SelectGroup(std::uint32_t uid);
    void SelectAllGroups() { SelectGroup(0); }
    bool HasCurrentGroup() const { return FCurrentGroup != nullptr; }
    std::uint32_t CurrentUid() const { return FCurrentUid; }

    // A new record of the device's kind appended to the current group; null without a current
    // group or for a type word without a kind. The list keeps ownership.
    _tagChannel* NewChannel();
    // The record at the position (lent); null outside the list.
    _tagChannel* GetChannel(int position) const;
    int Count() const;
    // Position of the first record that matches the given one; -1 when none.
    int IndexOf(const _tagChannel* record) const;
    // Frees and removes the record at the position; nothing outside the list.
    void DeleteChannel(int position);
    // Frees and removes, in one pass, the records of the current group (with none, of all groups)
    // that are in the set; the others keep their order.
    void DeleteChannels(const std::unordered_set<const _tagChannel*>& records);
    // The group at that place of the creation order; any other position gives the current
    // group's, and false when there is none.
    bool GetGroupInfo(int groupPosition, std::uint32_t& uid, int& count) const;
    int GroupCount() const { return static_cast<int>(FCreationOrder.size()); }
    // Overwrites this list's records with the matching records of the other list, group by group.
    void MergeFrom(CChannelList* other);

    // The `last` attribute: for the favourites list the position of the selected channel; -1 none.
    std::int32_t Last = -1;
    // Favourite flag given to every record Load reads.
    bool FavouriteOnLoad = false;
    // Save writes the records' `index` attributes.
    bool WriteIndexes = false;

private:
    void LoadGroup(IXMLNode* groupElement);
    // The group and the position in it of a position over all groups; null past the end.
    Group* Locate(int position, int& inGroup) const;

    String FDeviceName;
    std::uint32_t FDeviceType = 0;
    String FFilePath;
    String FLastError;
    std::map<std::uint32_t, std::unique_ptr<Group>> FGroups;
    std::vector<std::uint32_t> FCreationOrder;
    Group* FCurrentGroup = nullptr;
    std::uint32_t FCurrentUid = 0;
};

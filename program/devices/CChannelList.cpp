/*
 * Holds the channels of one device in groups keyed by uid and moves them between memory and that
 * device's node in an XML settings file. SetDevice comes before loading or saving, since name and
 * type find the node and the type picks the record class. SelectGroup sets the scope: with a group
 * selected, positions, counts, searches and deletions concern that group; with uid 0 they run over
 * the groups in FGroups as one sequence. GetGroupInfo numbers groups by FCreationOrder instead,
 * and MergeFrom moves the selection of both lists while it works.
 */
#include "devices/CChannelList.h"

#include "core/XmlDeviceNodes.h"
#include "devices/CChannelMatchIndex.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_C_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "devices/_DVB_T_Channel.h"
#include "devices/_tagTVChannel.h"
#include "vcl/IXMLNodeList.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TXMLDocument.h"

#include <exception>

namespace
{
const char* const ChannelsElement = "channels";

// A new channel file document (version "1.0"), active.
std::unique_ptr<TXMLDocument> NewChannelDocument()
{
    auto document = std::make_unique<TXMLDocument>(nullptr);
    document->SetActive(true);
    document->SetVersion("1.0");
    return document;
}

// The record kind of a device type word; null for a word without one.
_tagChannel* NewRecordOfKind(std::uint32_t deviceType)
{
    // The low byte gives the family; for family 2 the next byte gives the class, so 0x0302 makes a
    // _DVB_T_Channel. Higher bytes are ignored.
    switch (deviceType & 0xFF)
    {
    case 1:
        return new _tagTVChannel;
    case 2:
        switch ((deviceType >> 8) & 0xFF)
        {
        case 1:
            return new _ATSC_Channel;
        case 2:
            return new _DVB_S_Channel;
        case 3:
            return new _DVB_T_Channel;
        case 4:
            return new _DVB_C_Channel;
        default:
            return nullptr;
        }
    default:
        return nullptr;
    }
}

// The uid of a group element; 0 when it is missing, not a number or beyond 32 bits.
std::uint32_t GroupUid(IXMLNode* groupElement)
{
    int uid = 0;
    const Variant text = groupElement->GetAttribute("uid");
    // The text is read as a signed number, the form Save writes: uid 4000000000 is stored as
    // -294967296, and the cast below turns it back.
    if (VarIsNull(text) || VarIsEmpty(text) || !TryStrToInt(VarToStr(text), uid))
        return 0;
    return static_cast<std::uint32_t>(uid);
}

bool HasChildElements(IXMLNode* element)
{
    _di_IXMLNodeList children = element->ChildNodes();
    for (int i = 0; i < children->Count(); ++i)
        if (children->Nodes(i)->NodeType() == ntElement)
            return true;
    return false;
}

// A group that Load passes over for its uid but that holds channels: Save keeps it as it is.
bool IsUnreadGroup(IXMLNode* node)
{
    return node->NodeType() == ntElement && GroupUid(node) == 0 && HasChildElements(node);
}
} // namespace

CChannelList::CChannelList() = default;

CChannelList::~CChannelList()
{
    Clear();
}

void CChannelList::SetDevice(const String& deviceName, std::uint32_t deviceType)
{
    FDeviceName = deviceName;
    FDeviceType = deviceType;
}

bool CChannelList::LoadFromFile(const String& path)
{
    Clear();
    // Kept even when loading fails, so a later SaveToFile with an empty path goes to this file.
    FFilePath = path;
    FLastError.clear();
    try
    {
        if (!FileExists(path))
        {
            FLastError = "The channel file \"" + path + "\" does not exist.";
            return false;
        }
        auto document = NewChannelDocument();
        xml::LoadSettingsFile(document.get(), path);
        if (Load(document.get()))
            return true;
        FLastError = "The channels in \"" + path + "\" could not be read.";
    }
    catch (const std::exception& error)
    {
        FLastError = error.what();
    }
    // A failure can come after some groups were read. They are dropped, so the caller never goes
    // on with half a list.
    Clear();
    return false;
}

bool CChannelList::SaveToFile(const String& path)
{
    FLastError.clear();
    if (!path.empty())
        FFilePath = path;
    if (FFilePath.empty())
    {
        FLastError = "No channel file is known to save to.";
        return false;
    }
    try
    {
        auto document = NewChannelDocument();
        // Save replaces only this device's channels, so the rest of the file has to be in the
        // document before it runs. A missing file starts from the empty document.
        if (FileExists(FFilePath))
        {
            try
            {
                xml::LoadSettingsFile(document.get(), FFilePath);
            }
            catch (const std::exception& error)
            {
                // Writing over a file that could not be read would drop every other device's
                // channels and tasks: it is left as it is.
                FLastError = error.what();
                return false;
            }
        }
        // The document may be changed part way when Save fails; returning here keeps that state
        // off the disk.
        if (!Save(document.get()))
        {
            FLastError = "The channels could not be written into \"" + FFilePath + "\".";
            return false;
        }
        // Written through a temporary file: a failed write leaves the old file whole.
        document->SaveToFile(FFilePath);
        return true;
    }
    catch (const std::exception& error)
    {
        FLastError = error.what();
        return false;
    }
}

bool CChannelList::Load(TXMLDocument* document)
{
    try
    {
        if (!document || !document->Active() || document->IsEmptyDoc())
            return false;
        _di_IXMLNode root = document->DocumentElement();
        if (!root || root->NodeName() != "settings")
            return false;
        _di_IXMLNode device = xml::FindDeviceNode(document, FDeviceName, static_cast<int>(FDeviceType));
        // A device without a node, or without a channels element below, simply has no stored
        // channels: that is success, not a failed read.
        if (!device)
            return true;
        _di_IXMLNode channels = device->ChildNodes()->FindNode(ChannelsElement);
        if (!channels)
            return true;
        Last = xml::ReadAttributeInt(channels, "last", -1);
        _di_IXMLNodeList groups = channels->ChildNodes();
        for (int i = 0; i < groups->Count(); ++i)
        {
            _di_IXMLNode group = groups->Nodes(i);
            if (group->NodeType() == ntElement)
                LoadGroup(group.get());
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Adds the element's channels to the group of its uid; two elements with the same uid end up in
// one group. Uid 0 is passed over because SelectGroup takes it as "no group", and NewChannel needs
// one. The group read last stays selected after loading, so a caller who wants the whole list
// selects uid 0 first.
void CChannelList::LoadGroup(IXMLNode* groupElement)
{
    const std::uint32_t uid = GroupUid(groupElement);
    if (uid == 0 || !HasChildElements(groupElement))
        return;

    SelectGroup(uid);
    _di_IXMLNodeList children = groupElement->ChildNodes();
    for (int i = 0; i < children->Count(); ++i)
    {
        _di_IXMLNode element = children->Nodes(i);
        if (element->NodeType() != ntElement)
            continue;
        _tagChannel* record = NewChannel();
        if (!record)
            continue;
        if (!record->Load(element.get()))
        {
            // NewChannel has already put the record into the group, so one that could not be read
            // is taken out again, as the last entry. The pointer is not used after this.
            FCurrentGroup->Delete(FCurrentGroup->Count() - 1);
            continue;
        }
        // A uid beyond 32 bits gives 0 for that channel alone; the rest of the group is read on,
        // so that the next save does not drop it.
        record->uid = _tagChannel::MakeUid(uid, record->num);
        // Set after record->Load so that it wins over whatever the element held.
        record->favourite = FavouriteOnLoad;
    }
}

bool CChannelList::Save(TXMLDocument* document)
{
    try
    {
        if (!document)
            return false;
        document->SetActive(true);
        TXMLDocOptions options = document->Options();
        options << doNodeAutoCreate << doNodeAutoIndent;
        document->SetOptions(options);
        _di_IXMLNode channels = xml::GetDeviceChildNode(document, FDeviceName, static_cast<int>(FDeviceType),
                                                        ChannelsElement, true);
        if (!channels)
            return false;
        // Everything Load reads is written anew; a group it could not read (its uid is no 32-bit
        // number) stays as it is rather than being dropped with its channels.
        _di_IXMLNodeList old = channels->ChildNodes();
        // Backwards, because a deletion moves the later nodes down and a forward loop would skip
        // the one that follows.
        for (int i = old->Count() - 1; i >= 0; --i)
            if (!IsUnreadGroup(old->Nodes(i).get()))
                old->Delete(i);
        // A negative Last means there is none. Setting an attribute to Null removes it, so an old
        // value does not survive in the file.
        if (Last >= 0)
            channels->SetAttribute("last", Variant(IntToStr(Last)));
        else if (channels->HasAttribute("last"))
            channels->SetAttribute("last", Variant::Null());
        for (const auto& [uid, group] : FGroups)
        {
            // Groups can be empty, for example when SelectGroup made them for a uid nobody filled.
            // LoadGroup would pass over such an element anyway.
            if (group->Count() == 0)
                continue;
            _di_IXMLNode groupElement = channels->AddChild("group");
            groupElement->SetAttribute("uid", Variant(IntToStr(static_cast<std::int32_t>(uid))));
            for (int i = 0; i < group->Count(); ++i)
            {
                _tagChannel* record = group->Get(i);
                _di_IXMLNode element = groupElement->AddChild("channel");
                if (WriteIndexes)
                {
                    record->Save(element.get());
                    continue;
                }
                // The record is written with index -1 and gets its real index back afterwards, so
                // saving leaves the list in memory unchanged.
                const std::int32_t index = record->index;
                record->index = -1;
                record->Save(element.get());
                record->index = index;
            }
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void CChannelList::Clear()
{
    // The pointer leads into FGroups and must go with it. FCurrentUid is reset too: otherwise
    // selecting the same uid again would return early in SelectGroup and leave no current group.
    // Path, device and Last are kept.
    FCurrentGroup = nullptr;
    FCurrentUid = 0;
    FGroups.clear();
    FCreationOrder.clear();
}

void CChannelList::ClearCurrentGroup()
{
    // The group itself stays, empty and selected, so new channels can be added at once.
    if (FCurrentGroup)
        FCurrentGroup->Clear();
}

// Makes a missing group on the spot, so asking for an unknown uid adds an empty one. FCurrentUid
// and FCurrentGroup change together here, and the early return relies on that.
void CChannelList::SelectGroup(std::uint32_t uid)
{
    if (uid == FCurrentUid)
        return;
    FCurrentGroup = nullptr;
    FCurrentUid = uid;
    if (uid == 0)
        return;
    auto found = FGroups.find(uid);
    if (found == FGroups.end())
    {
        found = FGroups.emplace(uid, std::make_unique<Group>()).first;
        // Recorded once, when the group is made. GetGroupInfo looks these uids up with at(), so
        // both containers have to hold the same ones.
        FCreationOrder.push_back(uid);
    }
    FCurrentGroup = found->second.get();
}

// The record returned is already in the current group. Null when no group is selected or the
// device type has no record class.
_tagChannel* CChannelList::NewChannel()
{
    if (!FCurrentGroup)
        return nullptr;
    _tagChannel* record = NewRecordOfKind(FDeviceType);
    if (record)
        FCurrentGroup->Add(record);
    return record;
}

// Turns a position in the current scope into a group and a position inside it. With no group
// selected and groups of 3 and 5 channels, position 4 passes the first group and gives 1 in the
// second; position 8 is past the end and gives null.
CChannelList::Group* CChannelList::Locate(int position, int& inGroup) const
{
    if (position < 0)
        return nullptr;
    if (FCurrentGroup)
    {
        inGroup = position;
        return position < FCurrentGroup->Count() ? FCurrentGroup : nullptr;
    }
    for (const auto& [uid, group] : FGroups)
    {
        if (position < group->Count())
        {
            inGroup = position;
            return group.get();
        }
        position -= group->Count();
    }
    return nullptr;
}

_tagChannel* CChannelList::GetChannel(int position) const
{
    int inGroup = 0;
    Group* group = Locate(position, inGroup);
    return group ? group->Get(inGroup) : nullptr;
}

int CChannelList::Count() const
{
    if (FCurrentGroup)
        return FCurrentGroup->Count();
    int count = 0;
    for (const auto& [uid, group] : FGroups)
        count += group->Count();
    return count;
}

// Compares with Matches rather than by address, so a record of another list can be looked up; the
// first match counts. Over several groups the result is a position GetChannel accepts: with 3
// channels before it, entry 1 of the second group gives 4.
int CChannelList::IndexOf(const _tagChannel* record) const
{
    if (!record)
        return -1;
    if (FCurrentGroup)
    {
        for (int i = 0; i < FCurrentGroup->Count(); ++i)
            if (FCurrentGroup->Get(i)->Matches(record))
                return i;
        return -1;
    }
    int before = 0;
    for (const auto& [uid, group] : FGroups)
    {
        for (int i = 0; i < group->Count(); ++i)
            if (group->Get(i)->Matches(record))
                return before + i;
        before += group->Count();
    }
    return -1;
}

void CChannelList::DeleteChannel(int position)
{
    int inGroup = 0;
    if (Group* group = Locate(position, inGroup))
        group->Delete(inGroup);
}

// Goes by address, unlike IndexOf, so an equal record that is not in the set stays. Records
// outside the selected group are left alone. Removing them together avoids positions that shift
// after each deletion.
void CChannelList::DeleteChannels(const std::unordered_set<const _tagChannel*>& records)
{
    if (records.empty())
        return;
    const auto listed = [&records](const _tagChannel* record) { return records.count(record) != 0; };
    if (FCurrentGroup)
        FCurrentGroup->DeleteIf(listed);
    else
        for (const auto& [uid, group] : FGroups)
            group->DeleteIf(listed);
}

// A position outside the groups, such as -1, asks for the current group instead. With none
// selected the result is false and uid and count are left untouched.
bool CChannelList::GetGroupInfo(int groupPosition, std::uint32_t& uid, int& count) const
{
    if (groupPosition >= 0 && groupPosition < GroupCount())
    {
        uid = FCreationOrder[static_cast<std::size_t>(groupPosition)];
        count = FGroups.at(uid)->Count();
        return true;
    }
    if (!FCurrentGroup)
        return false;
    uid = FCurrentUid;
    count = FCurrentGroup->Count();
    return true;
}

// Copies the data of the other list's channels onto the matching ones here, group by group.
// Channels without a match are not added. A uid known only to the other list leaves an empty group
// here, which Save does not write.
void CChannelList::MergeFrom(CChannelList* other)
{
    if (!other)
        return;
    const std::uint32_t ownUid = FCurrentUid;
    const std::uint32_t otherUid = other->FCurrentUid;
    if (other->GroupCount() == 0)
        return;
    for (int position = 0; position < other->GroupCount(); ++position)
    {
        std::uint32_t uid = 0;
        int count = 0;
        if (!other->GetGroupInfo(position, uid, count))
            continue;
        // Both lists have to be on the same uid, since Count and GetChannel below follow the
        // selection.
        SelectGroup(uid);
        other->SelectGroup(uid);
        if (Count() == 0)
            continue;
        // One lookup over the group rather than a search of it per record.
        const CChannelMatchIndex index(*this);
        for (int i = 0; i < other->Count(); ++i)
        {
            _tagChannel* source = other->GetChannel(i);
            if (_tagChannel* found = index.Find(source))
                found->Assign(source);
        }
    }
    // Both selections go back to what they were; uid 0 restores the view over the whole list.
    SelectGroup(ownUid);
    other->SelectGroup(otherUid);
}

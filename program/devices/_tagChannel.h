#pragma once
// A channel record: what is needed to find one channel again on one kind of tuner. The base of
// the analog record (_tagTVChannel) and the digital ones (_tagDTVChannel and its four standards).
// Records are owned by a channel group and destroyed through this type.

#include "vcl/IXMLNode.h"
#include "vcl/System.h"

#include <cstddef>
#include <cstdint>

struct _tagChannel
{
    _tagChannel() = default;
    virtual ~_tagChannel() = default;
    _tagChannel(const _tagChannel&) = delete;
    _tagChannel& operator=(const _tagChannel&) = delete;

    // Copies name, num, index, uid and favourite and the fields of this record's kind; false, and
    // nothing changed, when the source is null or not of the kind this record requires.
    virtual bool Assign(const _tagChannel* source);
    // Writes the kind's attributes on the `channel` element, base attributes first.
    virtual bool Save(IXMLNode* element);
    // Reads every field of the kind from the element, the default for what is missing or not a
    // value of its type; false only when reading the element fails.
    virtual bool Load(IXMLNode* element);
    // Whether the other record denotes the same tuning place (base: the same uid).
    virtual bool IsEqual(const _tagChannel* other) const;
    // A hash of the values IsEqual compares, read from the other record as this kind's IsEqual
    // reads them (0 when the other is not of the kind it asks for). Nothing of this record is
    // read, so all records of one kind give a record the same hash; when IsEqual(other) holds,
    // MatchHash(other) equals MatchHash(this). Lets a lookup find matches without trying every
    // record.
    virtual std::size_t MatchHash(const _tagChannel* other) const;

    // Other is not null, num is equal and IsEqual holds.
    bool Matches(const _tagChannel* other) const;

    // The channel uid of a record with this num in the group: the decimal text of the group uid
    // followed by that of num + 1, read as an integer; 0 when that text is not a 32-bit integer.
    static std::int32_t MakeUid(std::uint32_t groupUid, std::int32_t num);

    // Analog: tuner channel number; digital: service index in the transport stream.
    std::int32_t num = -1;
    // Position in the favourites list; -1 none.
    std::int32_t index = -1;
    // Built from the group uid and num; never stored.
    std::int32_t uid = 0;
    String name;
    bool favourite = false;

protected:
    // The base part of Assign, Save and Load, for the kinds' own versions.
    void AssignBase(const _tagChannel& source);
    void SaveBase(IXMLNode* element) const;
    void LoadBase(IXMLNode* element);
    // Mixes a value into a hash.
    static std::size_t CombineHash(std::size_t seed, std::int64_t value);
};

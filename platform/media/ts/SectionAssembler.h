#pragma once
// Cuts the packets of one table PID into whole sections and checks their CRC. Every packet whose
// payload_unit_start_indicator is set starts again from its pointer field: a section still
// incomplete there is dropped and counted once, so damage never swallows the sections after it.
// After a section, 0xFF is stuffing to the end of the packet; other bytes start the next section,
// unless its header is impossible, which ends the packet's sections (counted once).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media
{
class SectionAssembler
{
public:
    // Receives the whole sections of the PID: the CRC of those that have one is right.
    struct Sink
    {
        // True when the sink holds this very section already, byte for byte: its CRC was right
        // when it came first, so it is not computed again and the section goes no further.
        virtual bool Holds(int pid, const uint8_t* section, std::size_t size) = 0;
        virtual void OnSection(int pid, const uint8_t* section, std::size_t size) = 0;

    protected:
        ~Sink() = default;
    };

    // Sections dropped are counted in errors: wrong CRC, impossible header, cut by a start or by
    // a lost packet.
    SectionAssembler(int pid, std::atomic<uint64_t>& errors) : FPid(pid), FErrors(errors) {}

    // One 188-byte packet of the PID, in stream order (duplicates are recognised and skipped).
    void Push(const uint8_t* packet, Sink& sink);

private:
    // Reads sections starting at data[0..size) of a packet.
    void StartSections(const uint8_t* data, std::size_t size, Sink& sink);
    // Appends to the partial section; true when it is whole (FNeed bytes).
    bool Append(const uint8_t* data, std::size_t size);
    void Deliver(const uint8_t* section, std::size_t size, Sink& sink);
    void DropPartial();
    // The whole size of a section from its first three bytes; 0 when the header is impossible.
    static std::size_t SectionSize(const uint8_t* header);

    int FPid;
    int FLastCc = -1;
    std::vector<uint8_t> FPartial; // a section begun in an earlier packet
    std::size_t FNeed = 0;         // its whole size once its header is in, else 0
    std::atomic<uint64_t>& FErrors;
};
} // namespace media

// StartCodeScanner: cuts a video elementary stream into its units at the start codes
// (0x000001): MPEG-1/2 headers and slices, or H.264 NAL units. Each unit is given out once the
// next start code (or the end of the stream) shows where it ends, with its first bytes (at most
// HEAD_BYTES: enough for every header the decoders read) and its whole size; the rest of a long
// unit (slice data) is counted, not kept.
#ifndef PLATFORM_CHIP_STARTCODESCANNER_H
#define PLATFORM_CHIP_STARTCODESCANNER_H

#include <cstdint>
#include <vector>

class StartCodeScanner {
public:
    enum { HEAD_BYTES = 1024 };

    class Output {
    public:
        // head[0] is the byte after the start code prefix (the start code value or the NAL
        // header); headSize <= HEAD_BYTES; size is the whole unit after the prefix; position is
        // the stream offset of its prefix.
        virtual void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position) = 0;

    protected:
        ~Output() = default;
    };

    StartCodeScanner();

    void data(const uint8_t* bytes, unsigned n, Output& output);
    // Ends the open unit (the end of the stream).
    void flush(Output& output);
    void reset();

    // Bytes taken since the last reset.
    uint64_t position() const { return m_position; }

private:
    void startCode(uint64_t prefixPosition, Output& output);
    void take(const uint8_t* bytes, unsigned n);

    std::vector<uint8_t> m_head;
    uint64_t m_size;
    uint64_t m_unitPosition;
    bool m_open;
    unsigned m_zeros;  // zero bytes just seen (at most 3 counted)
    uint64_t m_position;
};

#endif

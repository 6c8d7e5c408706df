// PESProc: cuts the PES packets of one DVB subtitle stream into the segments of the wanted
// composition and ancillary pages. Bytes arrive in pieces of any size (addData); a kept segment's
// body is copied once, into a block of the ring, and handed on as a SubtitleSegmentMessage. Used
// by the decoder's handler thread only.
//
// A PES is used when it is private stream 1 with data identifier 0x20, subtitle stream 0, the
// data alignment indicator set and a PTS (with its marker bits) only; any other is skipped whole.
// Page compositions, region compositions, CLUT definitions, objects and display definitions of
// the two pages are kept, an end of display set is delivered at once, everything else skipped. At
// the end of a PES's segments (the 0xFF marker) an end of display set is supplied when segments
// were kept since the last one. A bad sync byte, a PES length that does not add up or a full
// ring sets the error flag: the caller then resets the decoder.
#ifndef SLX_AV_SUBTITLE_PESPROC_H
#define SLX_AV_SUBTITLE_PESPROC_H

#include "slx/av/subtitle/SubtitleSegmentMessage.h"

#include <cstdint>

class CircBuf;

class PESProc {
public:
    explicit PESProc(CircBuf* ring);

    // Starts afresh: seeking the next PES header; a segment body being copied is abandoned (its
    // block stays in the ring until the ring is emptied).
    void reset();
    void language(unsigned short compositionPageId, unsigned short ancillaryPageId);
    // Takes the next bytes; segments completed by them come out through segmentAvailable().
    void addData(const unsigned char* data, int length);
    // True when a segment is complete; its message then comes from segmentMessage(). Call
    // until false before the next addData.
    bool segmentAvailable();
    // The segment just completed; null when there is none.
    SubtitleSegmentMessage* segmentMessage();

    bool error() const { return m_error; }
    // The PTS of the current PES (low 32 bits, 90 kHz).
    uint32_t pts() const { return m_pts; }
    // False until a segment is handed on after a restart; the caller marks it.
    bool segmentSent() const { return m_segmentSent; }
    void setSegmentSent() { m_segmentSent = true; }
    // The ring block of a segment abandoned by a PES header arriving mid-body: its size, to be
    // given back in order; 0 when none. Reading it clears it.
    unsigned takeAbandoned(const uint8_t** block);

private:
    enum State { SEEK, PES_HEADER, SEGMENT_HEADER, SEGMENT_BODY, SKIP_SEGMENT, SKIP_PES };

    // Advances the PES header search by one byte; true when 00 00 01 BD was seen.
    bool findPesStart(uint8_t byte);
    // Checks the collected PES header; true when the PES is used.
    bool pesHeaderDone();
    // Acts on a complete 6-byte segment header.
    void segmentHdr();
    void endOfPayload();
    void deliver(uint8_t type, uint16_t length, const uint8_t* body);
    void abandonBody();

    CircBuf* m_ring;
    State m_state;
    unsigned m_zeros;  // 0 bytes of the start code seen so far
    bool m_startSeen;  // 00 00 01 seen, the stream id next
    uint8_t m_header[266];
    unsigned m_headerFill;
    int m_payloadLeft;  // segment bytes of the PES still to come
    unsigned m_skip;
    uint8_t m_segment[6];
    unsigned m_segmentFill;
    uint8_t* m_block;
    unsigned m_copied;
    unsigned m_toCopy;
    uint8_t m_blockType;
    unsigned short m_compositionPageId;
    unsigned short m_ancillaryPageId;
    uint32_t m_pts;
    bool m_error;
    bool m_segmentSent;
    bool m_displaySetOpen;
    const uint8_t* m_abandoned;
    unsigned m_abandonedSize;
    // The current input.
    const uint8_t* m_input;
    unsigned m_inputLeft;
    // A segment completed and not yet taken.
    bool m_ready;
    SubtitleSegmentMessage m_message;
};

#endif

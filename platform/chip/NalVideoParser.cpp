/*
 * Keeps the open picture and the pending AFD for the NAL-unit parsers derived from it. An SEI unit
 * is unescaped and searched by registeredAfd(), and a value found waits in m_pendingAfd until
 * openPicture() moves it into the next picture. That picture collects bytes until finishPicture()
 * hands it to the Output, so SEI units must be passed in before the picture they describe.
 */
#include "platform/chip/NalVideoParser.h"

#include "platform/chip/EsBitReader.h"

#include <cstring>

void NalVideoParser::resetPicture() {
    m_pendingAfd = -1;
    m_pictureOpen = false;
    std::memset(&m_picture, 0, sizeof m_picture);
}

std::vector<uint8_t> NalVideoParser::payloadOf(const uint8_t* head, unsigned headSize) const {
    return headSize > m_headerBytes ? EsBitReader::unescape(head + m_headerBytes, headSize - m_headerBytes) : std::vector<uint8_t>();
}

void NalVideoParser::notANalUnit(const uint8_t* head, unsigned headSize, Output& output) {
    if (isEmbeddedEndOfStream(head, headSize)) {
        finishPicture(output);
        output.endOfStream();
    } else {
        output.headerError();
    }
}

bool NalVideoParser::pictureParameterSet(const uint8_t* head, unsigned headSize, int* ppsSps, unsigned ppsCount, unsigned spsCount) const {
    std::vector<uint8_t> bytes = payloadOf(head, headSize);
    EsBitReader r(bytes.data(), static_cast<unsigned>(bytes.size()));
    unsigned id = r.ue();
    unsigned sps = r.ue();
    // Both ids are checked before the write, as id indexes ppsSps. A rejected set leaves the table
    // as it was.
    if (r.error() || id >= ppsCount || sps >= spsCount) return false;
    ppsSps[id] = static_cast<int>(sps);
    return true;
}

void NalVideoParser::supplementalInformation(const uint8_t* head, unsigned headSize) {
    int afd = registeredAfd(payloadOf(head, headSize));
    // An SEI without an AFD does not erase one found in an earlier SEI for the same picture.
    if (afd >= 0) m_pendingAfd = afd;
}

int NalVideoParser::registeredAfd(const std::vector<uint8_t>& bytes) {
    int afd = -1;
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != 0x80) {  // 0x80: the RBSP trailing bits
        // Type and size are each coded as a run of 0xFF bytes plus a final smaller byte: FF 2D
        // means 255 + 45 = 300.
        unsigned type = 0, size = 0;
        while (at < bytes.size() && bytes[at] == 0xFF) type += bytes[at++];
        if (at >= bytes.size()) return afd;
        type += bytes[at++];
        while (at < bytes.size() && bytes[at] == 0xFF) size += bytes[at++];
        if (at >= bytes.size()) return afd;
        size += bytes[at++];
        // Compared with the bytes left, so a truncated message ends the search with the AFD found
        // so far.
        if (size > bytes.size() - at) return afd;
        const uint8_t* p = &bytes[at];
        // user_data_registered_itu_t_t35: country 0xB5, provider 0x0031, "DTG1", then the AFD.
        if (type == 4 && size >= 9 && p[0] == 0xB5 && p[1] == 0x00 && p[2] == 0x31 && std::memcmp(p + 3, "DTG1", 4) == 0 &&
            (p[7] & 0x40) != 0) {
            afd = p[8] & 0x0F;
        }
        at += size;
    }
    return afd;
}

void NalVideoParser::openPicture(const VideoStreamInfo& info, uint64_t size, uint64_t position, PtsTracker& pts, Output& output) {
    // Must come first, since the next line clears m_picture.
    finishPicture(output);
    std::memset(&m_picture, 0, sizeof m_picture);
    m_pictureOpen = true;
    m_picture.info = info;
    m_picture.bytes = size + 3;
    m_picture.afd = m_pendingAfd;
    // An AFD is used for one picture only; the next starts with none unless another SEI arrives.
    m_pendingAfd = -1;
    m_picture.hasPts = pts.take(position, &m_picture.pts);
}

void NalVideoParser::finishPicture(Output& output) {
    if (!m_pictureOpen) return;
    m_pictureOpen = false;
    output.picture(m_picture);
}

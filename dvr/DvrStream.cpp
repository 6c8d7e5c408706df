/*
 * Packs subtitle page numbers into four bytes and decides when two streams are the same for
 * playback. How the bytes are read depends on subtitleKind, which the setters leave for the caller
 * to set.
 */
#include "dvr/DvrStream.h"

#include "dvr/DvrStreamTypes.h"

#include <cstring>

DvrStream::DvrStream() : type(0), pid(0), contentType(1), displayRatio(0), subtitleKind(NOT_SUBTITLES) {
    std::memset(pages, 0, sizeof pages);
    std::memset(language, 0, sizeof language);
}

// Each id is stored high byte first: 0x0123 becomes 0x01, 0x23. Bits above the low sixteen are
// lost.
void DvrStream::setDvbPages(unsigned composition, unsigned ancillary) {
    pages[0] = static_cast<uint8_t>(composition >> 8);
    pages[1] = static_cast<uint8_t>(composition);
    pages[2] = static_cast<uint8_t>(ancillary >> 8);
    pages[3] = static_cast<uint8_t>(ancillary);
}

void DvrStream::setTeletextPage(unsigned magazineNumber, unsigned pageNumber) {
    pages[0] = static_cast<uint8_t>(magazineNumber);
    pages[1] = static_cast<uint8_t>(pageNumber);
    pages[2] = 0;
    pages[3] = 0;
}

bool DvrStream::operator==(const DvrStream& other) const {
    if (subtitleKind != other.subtitleKind || type != other.type || pid != other.pid) return false;
    // For other types the subtitle fields are not compared, so leftovers in them cannot make equal
    // streams differ.
    if (type != DvrStreamTypes::SUBTITLES) return true;
    size_t pageBytes = subtitleKind == TELETEXT_SUBTITLES ? 2 : 4;
    return std::memcmp(pages, other.pages, pageBytes) == 0 && contentType == other.contentType &&
           displayRatio == other.displayRatio && std::memcmp(language, other.language, sizeof language) == 0;
}

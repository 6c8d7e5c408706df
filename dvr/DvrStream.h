// DvrStream: one recorded stream (its DVR stream type and PID) with, for subtitles, the page
// parameters, content type, display ratio, language and kind that playback needs to declare it.
#ifndef DVR_DVRSTREAM_H
#define DVR_DVRSTREAM_H

#include "porting/media/dorevo.h"
#include "utilities/TypedArray.h"

#include <cstdint>

class DvrStream {
public:
    enum : int { NOT_SUBTITLES = 0, DVB_SUBTITLES = 1, TELETEXT_SUBTITLES = 2 };

    DvrStream();

    // Kinds, types and PIDs equal; for subtitles also pages (the first 16 bits only for
    // teletext), content types, display ratios and languages.
    bool operator==(const DvrStream& other) const;
    bool operator!=(const DvrStream& other) const { return !(*this == other); }

    // DVB subtitles: composition and ancillary page ids.
    uint16_t compositionPage() const { return static_cast<uint16_t>(pages[0] << 8 | pages[1]); }
    uint16_t ancillaryPage() const { return static_cast<uint16_t>(pages[2] << 8 | pages[3]); }
    void setDvbPages(unsigned composition, unsigned ancillary);
    // Teletext subtitles: magazine and page number.
    unsigned magazine() const { return pages[0]; }
    unsigned page() const { return pages[1]; }
    void setTeletextPage(unsigned magazine, unsigned page);

    DOREVO_StreamType type;
    int pid;
    uint8_t pages[4];
    int contentType;
    int displayRatio;
    char language[4];
    int subtitleKind;
};

QUOLT_DECLARE_ARRAY(VectorOfDvrStream, DvrStream);

#endif

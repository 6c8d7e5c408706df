// SubtitleSource and TeletextSource: one subtitle or teletext stream of the current service as the
// control API lists and chooses them.
#ifndef SLX_AV_SUBTITLESOURCE_H
#define SLX_AV_SUBTITLESOURCE_H

#include "slx/core/LanguageCode.h"

#include <vector>

struct SubtitleSource {
    unsigned pid = 8192;
    LanguageCode language;
    bool teletext = false;        // teletext subtitles rather than DVB subtitles
    bool hardOfHearing = false;
    unsigned page = 0;            // the teletext page (magazine in the high byte)
    unsigned displayRatio = 0;    // 0 none, 1 4:3, 2 16:9, 3 2.21:1, 4 HD (DVB subtitles)
    bool selected = false;
    bool operator==(const SubtitleSource& o) const {
        return pid == o.pid && language == o.language && teletext == o.teletext && page == o.page;
    }
};
typedef std::vector<SubtitleSource> ArrayOfSubtitleSource;

struct TeletextSource {
    unsigned pid = 8192;
    LanguageCode language;
    unsigned page = 0;
    bool selected = false;  // decoding runs on it
    bool operator==(const TeletextSource& o) const { return pid == o.pid && language == o.language && page == o.page; }
};
typedef std::vector<TeletextSource> ArrayOfTeletextSource;

#endif

// SubtitleSource and TeletextSource: one subtitle or teletext stream of the current service as the
// control API lists and chooses them.
#ifndef IVRA_SUBTITLESOURCE_H
#define IVRA_SUBTITLESOURCE_H

#include "slx/core/LanguageCode.h"

#include <vector>

struct SubtitleSource {
    unsigned pid = 8192;
    LanguageCode language;
    bool teletext = false;        // teletext subtitles rather than DVB subtitles
    bool hardOfHearing = false;
    unsigned page = 0;            // the teletext page (magazine in the high byte)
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
    bool operator==(const TeletextSource& o) const { return pid == o.pid && language == o.language && page == o.page; }
};
typedef std::vector<TeletextSource> ArrayOfTeletextSource;

#endif

// RecordingArchive: the recordings tagged in the recordings library to be played out one after
// another on the outputs, so that a recorder there records them: an optional main title screen,
// for each recording an optional title screen (its name, when it was broadcast, its length, as
// chosen) and the span of it between its start and stop positions. The DVR helper owns one; the
// library keeps it in step with its tags. Positions and lengths are whole seconds; a stop position
// of -1 is the end of the recording. UI thread only.
#ifndef APP_RECORDINGARCHIVE_H
#define APP_RECORDINGARCHIVE_H

#include "utilities/DateTime.h"

#include <memory>
#include <string>
#include <vector>

struct RecordingArchiveItem {
    std::string name;
    int recordingId = 0;
    DateTime recordedOn;
    int length = 0;
    int startPosition = 0;
    int stopPosition = 0;
    // The stop position, -1 read as the end of the recording.
    int stopOrEnd() const { return stopPosition == -1 ? length : stopPosition; }
};

class RecordingArchive {
public:
    enum TitleComponent : int { TITLE_NAME = 1, TITLE_START = 2, TITLE_LENGTH = 4 };
    enum : int { MAXIMUM_TITLE_SECONDS = 20 };

    RecordingArchive() { reset(); }

    // Every item gone, the titles as at first: both title screens shown, the main one for 5 s,
    // each recording's for 8 s with all three components, no main title text.
    void reset() {
        items.clear();
        mainTitleIncluded = true;
        mainTitle.clear();
        mainTitleDuration = 5;
        recordingTitlesIncluded = true;
        titleComponents = TITLE_NAME | TITLE_START | TITLE_LENGTH;
        recordingTitleDuration = 8;
    }
    // The item of the recording, or -1.
    int indexOf(int recordingId) const {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->recordingId == recordingId) return int(i);
        }
        return -1;
    }
    // The play-out's length: the title screens that are shown and every span.
    int totalLength() const {
        long long total = mainTitleIncluded ? mainTitleDuration : 0;
        if (recordingTitlesIncluded) total += static_cast<long long>(items.size()) * recordingTitleDuration;
        for (const auto& item : items) total += item->stopOrEnd() - item->startPosition;
        return total < 0 ? 0 : total > 0x7FFFFFFF ? 0x7FFFFFFF : int(total);
    }

    bool mainTitleIncluded;
    std::string mainTitle;
    int mainTitleDuration;
    bool recordingTitlesIncluded;
    int titleComponents;
    int recordingTitleDuration;
    std::vector<std::unique_ptr<RecordingArchiveItem>> items;
};

#endif

// A DVR module for the tests of the DVR helper and the dialogs over it: a status sequence (the last
// repeats), the marker, formatting, recordings with their sizes, the drive's free space (erasing a
// recording frees its size) and the erased ids in order.
#ifndef TESTS_APP_SERVICELISTVIEWS_FAKEDVRMODULE_H
#define TESTS_APP_SERVICELISTVIEWS_FAKEDVRMODULE_H

#include "app/AnyDvrModule.h"

#include <deque>
#include <map>
#include <vector>

namespace servicelistviewstest {

class FakeDvrModule : public AnyDvrModule {
public:
    int getDvrModuleStatus() override {
        int s = statuses.front();
        if (statuses.size() > 1) statuses.pop_front();
        return s;
    }
    bool formatMarkerPresent() override { return marker; }
    bool isDvrDiskFormatted(unsigned) override { return formatted; }
    bool formatDvrDisk(unsigned) override {
        ++formats;
        if (formatWorks) statuses.assign(1, STATUS_READY);
        return formatWorks;
    }
    int queryFirstRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) override {
        cursor = recordings.begin();
        return next(info, stats);
    }
    int queryNextRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) override { return next(info, stats); }
    bool queryRecordingId(int id, DvrRecordingInfo& info, DvrRecordingStats& stats) override {
        auto at = recordings.find(id);
        if (at == recordings.end()) return false;
        info = at->second.info;
        stats = at->second.stats;
        return true;
    }
    bool eraseRecording(int id) override {
        auto at = recordings.find(id);
        if (at == recordings.end()) return false;
        freeKb += static_cast<unsigned>(at->second.stats.sizeKb);
        recordings.erase(at);
        erased.push_back(id);
        return true;
    }
    bool getFreeKb(unsigned& kb) override {
        kb = freeKb;
        return true;
    }
    bool getStreamingDiskSpace(unsigned&, unsigned&) override { return false; }
    bool queryPlaybackPosition(int& s) override {
        s = position;
        return true;
    }
    bool setPlaybackPosition(int s) override {
        position = s;
        return true;
    }
    bool changeRecordingEndTime(int, DateTime) override { return true; }
    // A recording of a duration and size, made at a time.
    void add(int id, unsigned made, int seconds, int kb) {
        Recording r;
        r.info.creationTime = DateTime(made);
        r.info.serviceHandle = 0x1000 + id;
        r.stats.durationSecs = seconds;
        r.stats.sizeKb = kb;
        recordings[id] = r;
    }

    struct Recording {
        DvrRecordingInfo info;
        DvrRecordingStats stats;
    };
    std::deque<int> statuses{STATUS_READY};
    bool marker = false;
    bool formatted = true;
    bool formatWorks = true;
    int formats = 0;
    std::map<int, Recording> recordings;
    std::map<int, Recording>::iterator cursor;
    std::vector<int> erased;
    unsigned freeKb = 100000000;
    int position = 0;

private:
    int next(DvrRecordingInfo& info, DvrRecordingStats& stats) {
        if (cursor == recordings.end()) return -1;
        info = cursor->second.info;
        stats = cursor->second.stats;
        return (cursor++)->first;
    }
};

}  // namespace servicelistviewstest

#endif

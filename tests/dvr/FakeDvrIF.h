// A DVR module stand-in for the manager's tests: recordings are names in a map with a size and a
// duration; starts and stops hand out and take back handles; every call is counted.
#ifndef TESTS_DVR_FAKEDVRIF_H
#define TESTS_DVR_FAKEDVRIF_H

#include "dvr/AnyDvrIF.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dvrfake {

class FakeDvrIF : public AnyDvrIF {
public:
    struct Recording {
        unsigned sizeKb;
        unsigned durationSeconds;
    };

    int init(const char* folder) override {
        initFolder = folder;
        return initAnswer;
    }
    int getRecordingInfo(DOREVO_RecordingDescriptor d, DOREVO_RecordingInfo* info) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++infoCalls;
        if (failInfo) return 0;
        auto it = recordings.find(d.name);
        if (it == recordings.end()) return 0;
        info->sizeKb = it->second.sizeKb;
        info->durationSeconds = it->second.durationSeconds;
        info->mode = 0;
        return 1;
    }
    bool deleteRecording(DOREVO_RecordingDescriptor d) override {
        std::lock_guard<std::mutex> lock(mutex);
        deleted.push_back(d.name);
        if (refuseDelete) return false;
        return recordings.erase(d.name) > 0;
    }
    DOREVO_FindHandle findFirstRecording(DOREVO_RecordingDescriptor* d) override {
        std::lock_guard<std::mutex> lock(mutex);
        listing.clear();
        for (const auto& r : recordings) listing.push_back(r.first);
        if (listing.empty()) return nullptr;
        listAt = 0;
        std::snprintf(d->name, sizeof d->name, "%s", listing[listAt++].c_str());
        return reinterpret_cast<DOREVO_FindHandle>(this);
    }
    bool findNextRecording(DOREVO_FindHandle, DOREVO_RecordingDescriptor* d) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (listAt >= listing.size()) return false;
        std::snprintf(d->name, sizeof d->name, "%s", listing[listAt++].c_str());
        return true;
    }
    bool findClose(DOREVO_FindHandle) override { return true; }
    bool performPartitionHousekeep(unsigned char, char) override { return true; }
    DOREVO_RecordingHandle recordStart(DOREVO_RecordingDescriptor d, ZAZ_DeviceSource source, const DOREVO_RecordParams* params,
                                       DOREVO_RecordCallback callback, void* userData, unsigned, int) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (refuseStart) return nullptr;
        started.push_back(d.name);
        lastSource = source;
        lastParams = *params;
        lastCallback = callback;
        lastUserData = userData;
        recordings[d.name] = Recording{0, 0};
        return reinterpret_cast<DOREVO_RecordingHandle>(static_cast<intptr_t>(++handles));
    }
    bool recordStop(DOREVO_RecordingHandle) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++stops;
        if (refuseStop) return false;
        for (auto& r : recordings) {
            if (r.second.sizeKb == 0) r.second = Recording{1000, 60};
        }
        return true;
    }
    DOREVO_RecordingHandle playbackStart(int, DOREVO_RecordingDescriptor d, const DOREVO_RecordParams*, DOREVO_PlaybackCallback, void*,
                                         int) override {
        std::lock_guard<std::mutex> lock(mutex);
        played.push_back(d.name);
        return reinterpret_cast<DOREVO_RecordingHandle>(static_cast<intptr_t>(++handles));
    }
    bool recordingPlaybackStart(DOREVO_RecordingHandle, const DOREVO_RecordParams*, DOREVO_PlaybackCallback, void*, int, int, int) override {
        return true;
    }
    int playbackGetTime(DOREVO_RecordingHandle) override { return 12; }
    int playbackGetPosition(DOREVO_RecordingHandle) override { return 34; }
    int playbackSetTime(DOREVO_RecordingHandle, int) override { return 1; }
    int playbackSetSpeed(DOREVO_RecordingHandle, int s) override {
        speed = s;
        return 1;
    }
    int playbackGetSpeed(DOREVO_RecordingHandle) override { return speed; }
    int playbackStop(DOREVO_RecordingHandle) override {
        ++playbackStops;
        return 1;
    }
    bool switchTimeslipToLinear(DOREVO_RecordingHandle) override { return true; }
    bool cropLinearRecording(DOREVO_RecordingDescriptor, int seconds) override {
        cropped = seconds;
        return true;
    }
    void setRewindFeasible() override {}
    int isRewindFeasible() override { return 1; }
    int checkUSBSpeed(int) override {
        ++speedTests;
        return 800;
    }
    void enableRecordingEncryption(int) override {}
    void setEncryptionType(unsigned char) override {}
    bool getAESKey(const char*) override { return false; }

    std::mutex mutex;
    std::map<std::string, Recording> recordings;
    std::vector<std::string> started, deleted, played, listing;
    size_t listAt = 0;
    int initAnswer = 1;
    std::string initFolder;
    bool refuseStart = false;
    bool refuseStop = false;
    bool refuseDelete = false;  // the drive keeps the files
    bool failInfo = false;
    int infoCalls = 0;
    int stops = 0;
    int playbackStops = 0;
    int speedTests = 0;
    int speed = 1000;
    int cropped = 0;
    int handles = 0;
    ZAZ_DeviceSource lastSource = 0;
    DOREVO_RecordParams lastParams{};
    DOREVO_RecordCallback lastCallback = nullptr;
    void* lastUserData = nullptr;
};

}  // namespace dvrfake

#endif

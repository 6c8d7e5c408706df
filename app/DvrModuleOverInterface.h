// DvrModuleOverInterface: the DVR helper's calls of the control API's DVR interface
// (AnyDvrModule over IVRADvrInterface); the format marker on the recording drive is looked for
// through the porting layer's file system, drive 0's free space read from its statistics.
#ifndef APP_DVRMODULEOVERINTERFACE_H
#define APP_DVRMODULEOVERINTERFACE_H

#include "app/AnyDvrModule.h"
#include "dvr/IVRADvrInterface.h"
#include "porting/system/zaz_filesystem.h"

class DvrModuleOverInterface : public AnyDvrModule {
public:
    explicit DvrModuleOverInterface(IVRADvrInterface& dvr) : m_dvr(dvr) {}
    int getDvrModuleStatus() override { return m_dvr.getDvrModuleStatus(); }
    bool formatMarkerPresent() override {
        ZAZ_FsHandle handle;
        if (ZAZ_FsOpenFile(FORMAT_MARKER, 0, &handle) != 0) return false;
        ZAZ_FsCloseFile(handle);
        return true;
    }
    bool isDvrDiskFormatted(unsigned drive) override { return m_dvr.isDvrDiskFormatted(drive); }
    bool formatDvrDisk(unsigned drive) override { return m_dvr.formatDvrDisk(drive); }
    int queryFirstRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) override { return m_dvr.queryFirstRecording(info, stats); }
    int queryNextRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) override { return m_dvr.queryNextRecording(info, stats); }
    bool queryRecordingId(int id, DvrRecordingInfo& info, DvrRecordingStats& stats) override { return m_dvr.queryRecordingId(id, info, stats); }
    bool eraseRecording(int id) override { return m_dvr.eraseRecording(id); }
    bool getFreeKb(unsigned& freeKb) override {
        bool formatted = false;
        ZAZ_FsPartitionStatBuffer first{};
        ZAZ_FsPartitionStatBuffer second{};
        unsigned secondFree = 0;
        return m_dvr.getDriveStatistics(0, formatted, first, freeKb, second, secondFree);
    }
    bool getStreamingDiskSpace(unsigned& sizeKb, unsigned& freeKb) override {
        bool formatted = false;
        ZAZ_FsPartitionStatBuffer first{};
        ZAZ_FsPartitionStatBuffer second{};
        unsigned firstFree = 0;
        if (!m_dvr.getDriveStatistics(0, formatted, first, firstFree, second, freeKb)) return false;
        sizeKb = second.sizeKb;
        return true;
    }
    bool queryPlaybackPosition(int& seconds) override { return m_dvr.queryPlaybackPosition(seconds); }
    bool setPlaybackPosition(int seconds) override { return m_dvr.setPlaybackPosition(seconds); }
    bool changeRecordingEndTime(int id, DateTime end) override { return m_dvr.changeRecordingEndTime(id, end); }

private:
    static constexpr const char* FORMAT_MARKER = "0,a:/quolt/storage/format_me";
    IVRADvrInterface& m_dvr;
};

#endif

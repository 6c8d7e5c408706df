// PosixPlaybackFile: a transport stream in one file (PlaybackFile::openPosix).
#ifndef PLATFORM_CHIP_POSIXPLAYBACKFILE_H
#define PLATFORM_CHIP_POSIXPLAYBACKFILE_H

#include "platform/chip/PlaybackFile.h"

class PosixPlaybackFile : public PlaybackFile {
public:
    // Takes the open descriptor; index may be null.
    PosixPlaybackFile(int fd, std::unique_ptr<NavigationIndex> index);
    ~PosixPlaybackFile() override;

    void bounds(uint64_t* first, uint64_t* end) override;
    long read(uint64_t offset, uint8_t* buffer, size_t size) override;

private:
    const int m_fd;
};

#endif

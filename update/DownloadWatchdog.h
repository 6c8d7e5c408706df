// DownloadWatchdog: decides when the internet download engine stops a host download that makes
// no progress. The engine polls it every POLL_MS with what the host reports: whether a download
// is active and its current file size (-1 while unknown). A download whose size stays unknown for
// NO_SIZE_POLLS polls (88 s) or stays the same for STALL_POLLS polls after it last changed (60 s)
// is to be stopped. The counting depends only on the polls, so a test drives it poll by poll.
#ifndef UPDATE_DOWNLOADWATCHDOG_H
#define UPDATE_DOWNLOADWATCHDOG_H

class DownloadWatchdog {
public:
    enum { POLL_MS = 4000, NO_SIZE_POLLS = 22, STALL_POLLS = 15 };

    DownloadWatchdog();

    // One poll; true when the active download must be stopped now (the counter that ran out
    // starts again, so a download that goes on stalling is stopped again).
    bool poll(bool active, int size);

private:
    int m_noSizeCounter;
    int m_stallCounter;
    int m_lastSize;  // -1 before a size was seen
};

#endif

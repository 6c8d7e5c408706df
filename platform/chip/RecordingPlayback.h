// RecordingPlayback: the chip's playback of recordings, shared by recording playback and the media
// player. It opens PID channels on its demux playback input; its status says whether it plays.
// Nothing plays a recording yet, so its state stays stopped.
#ifndef PLATFORM_CHIP_RECORDINGPLAYBACK_H
#define PLATFORM_CHIP_RECORDINGPLAYBACK_H

class DemuxInput;
class PidChannel;

class RecordingPlayback {
public:
    enum State { STATE_STOPPED = 0, STATE_PLAYING = 1, STATE_PAUSED = 2 };

    struct Status {
        int state;  // State
    };

    explicit RecordingPlayback(DemuxInput* input) : m_input(input) {}

    DemuxInput* input() const { return m_input; }
    PidChannel* openPidChannel(unsigned pid);
    void closePidChannel(PidChannel* channel);
    Status status() const { return Status{STATE_STOPPED}; }

private:
    RecordingPlayback(const RecordingPlayback&) = delete;
    RecordingPlayback& operator=(const RecordingPlayback&) = delete;

    DemuxInput* const m_input;
};

#endif

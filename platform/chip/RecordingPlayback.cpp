#include "platform/chip/RecordingPlayback.h"

#include "platform/chip/Demux.h"

PidChannel* RecordingPlayback::openPidChannel(unsigned pid) { return Demux::instance().openPidChannel(m_input, pid); }

void RecordingPlayback::closePidChannel(PidChannel* channel) { Demux::instance().closePidChannel(channel); }

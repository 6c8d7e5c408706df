// The test UI's commands on the control API's media player, for end-to-end tests of media
// playback in the running receiver ("ui mp_<what>"); the player's statuses and subtitles are
// written as "test ui: mp status <n>" and "test ui: mp subtitle <text>" as they are published:
//   mp_request               the control API's media player interface
//   mp_details <file>        its file details: "test ui: mp details <duration s> <streams>" and a
//                            line "test ui: mp stream <i> <type>" for each stream
//   mp_select <type> <index> <file>   selectStream (type 0 video, 1 audio, 4 subtitle file)
//   mp_play, mp_stop         play and stop
//   mp_end                   an end of stream, as the porting layer's thread reports one
//   mp_state                 "test ui: mp playing yes|no, video source <n>, audio source <n>"
//                            (the main decoders' transport stream sources; 7 the media player)
//   mp_release               the interface given back
#ifndef TESTS_RECEIVER_TESTUI_TESTUIMEDIA_H
#define TESTS_RECEIVER_TESTUI_TESTUIMEDIA_H

#include <string>

class IVRAControlInterface;

// True when `what` is one of the commands above and it succeeded; `known` tells whether it was.
bool runTestUIMediaCommand(IVRAControlInterface& control, const std::string& what, bool& known);

#endif

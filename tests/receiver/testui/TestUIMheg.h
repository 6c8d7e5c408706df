// The test UI's commands on the MHEG host, for end-to-end tests of the MHEG client in the running
// receiver ("ui mheg_<what>"):
//   mheg_request    the MHEG client's resources wanted, as the DSM-CC host asks when the service
//                   carries an MHEG application
//   mheg_state      writes "test ui: mheg devices held|free, key client yes|no"
//   mheg_engine     installs engine entry points that write "test ui: mheg engine key <id>",
//                   "... suspend" and "... resume" and take no key
//   mheg_osd        a 100 x 50 green block at (200, 100) of the MHEG plane between DIRU_OsdLock
//                   and DIRU_OsdUnlock (fails when the lock answers 0)
//   mheg_osd_clear  the same place cleared to transparent
//   mheg_osd_hold   the same block drawn on an engine thread of its own, which keeps the lock
//                   ("test ui: mheg osd held") until
//   mheg_osd_release  lets it unlock ("test ui: mheg osd unlocked" before the command ends)
//   mheg_video      DIRU_VideoStart of the presented service, tag -1
//   mheg_video_other  DIRU_VideoStart of a service of another multiplex, tag -1
//   mheg_iframe <t> DIRU_IFrameLoad of the porting layer's splash picture as stream type t, then
//                   DIRU_IFrameShow
#ifndef TESTS_RECEIVER_TESTUI_TESTUIMHEG_H
#define TESTS_RECEIVER_TESTUI_TESTUIMHEG_H

#include <string>

// True when `what` is one of the commands above and it succeeded; `known` tells whether it was.
bool runTestUIMhegCommand(const std::string& what, bool& known);

#endif

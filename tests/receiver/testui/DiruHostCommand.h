// DiruHostCommand: the console command "diru <what>" of the test receiver program, through which an
// end-to-end test calls the MHEG host functions in the running receiver as the MHEG engine will:
//   dvb <onid> <tsid> <sid>       DIRU_SIGetDVBServiceIndex with network id -1 (any id may be -1):
//                                 "diru: dvb <0|1> <handle>"
//   lcn <number>                  DIRU_SIGetLCNServiceIndex: "diru: lcn <0|1> <handle>"
//   default                       DIRU_SIGetDefaultServiceIndex: "diru: default <0|1> <handle>"
//   tune <handle> <quiet> <nd>    DIRU_SITuneToService with those words: "diru: tune <0|1>"
//   mheg on|off                   the control task's mhegOn/mhegOff: "diru: mheg <on|off> <0|1>"
//   identifier                    the host's receiver identifier: "diru: identifier <count> <length> <text>"
//   net_start                     starts the wired network device with dynamic addressing, as a UI
//                                 does with its stored configuration: "diru: net_start <0|1>"
//   ic_status                     DIRU_ICGetStatus: "diru: ic_status <n>"
//   language                      DIRU_GetLanguagePreference: "diru: language <code>"
// Every service change the control task's service-changed publisher reports is written as
// "diru: service changed tuner <t> handle <h> non-destructive <0|1>" (the command listens from its
// first use on). Handles are decimal.
#ifndef TESTS_RECEIVER_TESTUI_DIRUHOSTCOMMAND_H
#define TESTS_RECEIVER_TESTUI_DIRUHOSTCOMMAND_H

namespace diruhostcommand {

// Registers the console command.
void install();

}  // namespace diruhostcommand

#endif

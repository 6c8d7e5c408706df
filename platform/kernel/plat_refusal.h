// Refused platform calls: a switch per call that lets a test (or a developer) make the simulated
// platform refuse a call the porting layer makes, so that start-up can be seen to stop where the
// box's would when its hardware fails.
//
//   <root>/sys/quolt/refuse/<call>   the call is refused: with no content for every argument,
//                                    otherwise for the numbers listed in it (decimal, separated
//                                    by blanks or lines)
//
// The porting layer asks before it uses the platform for the call: ZAZ_FilterBankInit (the
// argument is the input source of the bank), ZAZ_AudioInit (the argument is the decoder, 0 main,
// 1 audio description), ZAZ_TPDataStart (the argument is the PID: the chip message of the
// capture cannot be opened), ZAZ_TSPlayerInit (argument 0: the memory player's playpump cannot
// be had) and DOREVO_RecordStop (argument 0: the recorder refuses to stop a recording, which goes
// on).
#ifndef PLATFORM_KERNEL_PLAT_REFUSAL_H
#define PLATFORM_KERNEL_PLAT_REFUSAL_H

// True when the switch of `call` refuses it for the argument.
bool plat_call_refused(const char* call, long argument);

#endif

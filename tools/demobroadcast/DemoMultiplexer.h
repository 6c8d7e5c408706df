// Makes one multiplex of the demo broadcast: ffmpeg encodes its services' video and audio into
// a transport stream at a constant rate (its own tables and null packets then count as free
// room), and the multiplexer puts the multiplex's tables into that room at their repetition
// rates, leaving every audio and video packet where ffmpeg put it, so that the PCR still paces
// the file. Each table PID's packets come out at a multiple of 16, so that the continuity
// counters run on when the file plays in a loop.
#ifndef TOOLS_DEMOBROADCAST_DEMOMULTIPLEXER_H
#define TOOLS_DEMOBROADCAST_DEMOMULTIPLEXER_H

#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demobroadcast {

// The ffmpeg command line that encodes the services of mux into rawPath.
std::vector<std::string> encoderCommand(const Plan& plan, const Multiplex& mux, const std::string& rawPath);

// Runs a command (no shell); false with a reason when it cannot be run or fails.
bool run(const std::vector<std::string>& command, std::string& error);

// The multiplex: ffmpeg's packets of the services' PIDs as they are, the tables in the rest.
// False with a reason when the stream is not whole packets or has too little room.
bool multiplex(const Plan& plan, const Multiplex& mux, const std::vector<uint8_t>& encoded, std::vector<uint8_t>& out,
               std::string& error);

}  // namespace demobroadcast

#endif

// The transport-stream file player never stands in for a tuner; its console commands exist.
#include "slx/selection/TSFilePlayer.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>


// Drives an idle player through its tuner interface, where tuning, signal and lock calls must be
// refused, and then through the console commands. The command list is shared by the whole process
// and outlives each player, so the commands are looked up and called through it and not through
// the player.
TEST(TSFilePlayer, InactiveWithItsConsoleCommands) {
    TSFilePlayer player;
    EXPECT_FALSE(player.isActive());
    EXPECT_FALSE(player.isStreamFromTSFile());
    ZAZ_TuneToParams tuning = {};
    tuning.frequency = 474000;
    EXPECT_FALSE(player.tuneTo(&tuning));
    // Non-zero figures make a stray write visible: quality must still be 77 after the refused
    // call.
    ZAZ_SignalParams signal = {77, 88};
    EXPECT_FALSE(player.getSignalInfo(&signal, &tuning));
    EXPECT_EQ(77u, signal.quality) << "nothing written";
    EXPECT_FALSE(player.maintainLock());
    EXPECT_TRUE(player.close());
    EXPECT_FALSE(player.isNewTuneRequest(nullptr));
    EXPECT_TRUE(player.isNewTuneRequest("stream.ts"));

    for (const char* name : {"replay_stream", "loop_stream"}) {
        const DebugCommand* command = DebugCommandList::instance().find(name);
        ASSERT_NE(nullptr, command) << name;
        EXPECT_STREQ("change the playback stream", command->description);
    }
    unsigned commands = DebugCommandList::instance().count();
    TSFilePlayer second;
    EXPECT_EQ(commands, DebugCommandList::instance().count()) << "a second player registers nothing more";

    // A writable array, and a fresh one for each call, so nothing here depends on the text
    // surviving a call.
    char loop[] = "loop_stream";
    EXPECT_FALSE(second.loopEnabled());
    EXPECT_TRUE(DebugCommandList::instance().call(loop));
    EXPECT_TRUE(second.loopEnabled()) << "the commands act on the newest player";
    // The command is a toggle: the first call took the loop from false to true, this one takes it
    // back.
    char again[] = "loop_stream";
    DebugCommandList::instance().call(again);
    EXPECT_FALSE(second.loopEnabled());
    char replay[] = "replay_stream";
    EXPECT_TRUE(DebugCommandList::instance().call(replay));
    EXPECT_FALSE(second.replayRequested());
}

TEST(TSFilePlayer, CommandsAfterThePlayerIsGoneDoNothing) {
    { TSFilePlayer player; }
    // The command stays in the list after its player is destroyed, so the call still finds it; its
    // handler must not reach the dead object.
    char loop[] = "loop_stream";
    EXPECT_TRUE(DebugCommandList::instance().call(loop));
}

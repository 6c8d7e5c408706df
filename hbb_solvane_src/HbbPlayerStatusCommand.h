// HbbPlayerStatusCommand: a player status carried to a broadband player's command thread, where
// the player's deliverStatus hands it to the application's call-back. Shared by the players that
// relay statuses from another thread (the media player's and the service selection's).
#ifndef HBB_SOLVANE_SRC_HBBPLAYERSTATUSCOMMAND_H
#define HBB_SOLVANE_SRC_HBBPLAYERSTATUSCOMMAND_H

#include "hbb_src/HbbDvbTypes.h"
#include "utilities/AnyCommand.h"
#include "utilities/CommandThread.h"

#include <new>

template <class Player>
class HbbPlayerStatusCommand : public AnyCommand {
public:
    HbbPlayerStatusCommand(Player& player, HBB_MediaPlayerStatus status) : m_player(player), m_status(status) {}
    void execute() override { m_player.deliverStatus(m_status); }

    // Queues the status for the player's thread; dropped when no command can be made.
    static void post(CommandThread& thread, Player& player, HBB_MediaPlayerStatus status) {
        AnyCommand* command = new (std::nothrow) HbbPlayerStatusCommand(player, status);
        if (command != nullptr) thread.enqueueCommand(command);
    }

private:
    Player& m_player;
    HBB_MediaPlayerStatus m_status;
};

#endif

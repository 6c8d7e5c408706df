// The window's keyboard table against the PC remote's commands in the hardware profile: each key
// stands for the command the profile gives the remote's key of that name, so that the keyboard and
// the remote press the same keys.
#include "platform/window/ScreenWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

// "KeyUp = 80" lines of the profile's "QUOLT_RC5" block.
std::map<std::string, unsigned> remoteCommands() {
    // If the profile text can't be opened, the first getline fails and the map stays empty, so the
    // caller's check of the size stops the test.
    std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/hwprofile.txt");
    std::map<std::string, unsigned> commands;
    // The whole line has to match: "KeyUp = 80" gives the name "KeyUp" and the command 80, while a
    // line with anything after the number is passed over.
    std::regex entry(R"(^\s*(Key\w+)\s*=\s*(\d+)\s*$)");
    bool inRemote = false;
    for (std::string line; std::getline(in, line);) {
        // Braces before the block are ignored, and the else keeps the opening line from being
        // tested as an end. The first closing brace after it ends the reading, so entries of later
        // blocks can't get in.
        if (line.find("QUOLT_RC5 {") != std::string::npos) inRemote = true;
        else if (inRemote && line.find('}') != std::string::npos) break;
        std::smatch m;
        if (inRemote && std::regex_match(line, m, entry)) commands[m[1]] = static_cast<unsigned>(std::stoul(m[2]));
    }
    return commands;
}

TEST(ScreenWindowKeys, EachKeyIsTheRemotesKeyOfTheProfile) {
    std::map<std::string, unsigned> remote = remoteCommands();
    // Stops here when the block was missed or only partly read; comparing single keys would then
    // say little.
    ASSERT_EQ(47u, remote.size()) << "the profile's remote";
    const struct {
        SDL_Keycode key;
        const char* remoteKey;
    } cases[] = {
        {SDLK_UP, "KeyUp"},           {SDLK_DOWN, "KeyDown"},       {SDLK_LEFT, "KeyLeft"},       {SDLK_RIGHT, "KeyRight"},
        {SDLK_RETURN, "KeySelect"},   {SDLK_KP_ENTER, "KeySelect"}, {SDLK_BACKSPACE, "KeyExit"},  {SDLK_ESCAPE, "KeyExit"},
        {SDLK_0, "KeyZero"},          {SDLK_5, "KeyFive"},          {SDLK_9, "KeyNine"},          {SDLK_KP_0, "KeyZero"},
        {SDLK_KP_7, "KeySeven"},      {SDLK_F1, "KeyRed"},          {SDLK_F2, "KeyGreen"},        {SDLK_F3, "KeyYellow"},
        {SDLK_F4, "KeyBlue"},         {SDLK_PAGEUP, "KeyProgramUp"}, {SDLK_PAGEDOWN, "KeyProgramDown"},
        {SDLK_PLUS, "KeyVolumeUp"},   {SDLK_EQUALS, "KeyVolumeUp"}, {SDLK_KP_PLUS, "KeyVolumeUp"}, {SDLK_MINUS, "KeyVolumeDown"},
        {SDLK_KP_MINUS, "KeyVolumeDown"}, {SDLK_m, "KeyMenu"},      {SDLK_g, "KeyEpg"},           {SDLK_i, "KeyInfo"},
        {SDLK_t, "KeyText"},          {SDLK_s, "KeySubtitle"},      {SDLK_p, "KeyPower"},         {SDLK_w, "KeyPortal"},
    };
    for (const auto& c : cases) {
        unsigned command = 0;
        ASSERT_TRUE(ScreenWindow::commandOf(c.key, &command)) << SDL_GetKeyName(c.key);
        // Checked before the lookup below, because operator[] on the map would insert a missing
        // name with command 0.
        ASSERT_EQ(1u, remote.count(c.remoteKey)) << c.remoteKey;
        EXPECT_EQ(remote[c.remoteKey], command) << SDL_GetKeyName(c.key) << " stands for " << c.remoteKey;
    }
    // Two rows of ten digits make 20 keys. The table lists 0, 5 and 9 of the main row and 0 and 7
    // of the keypad, which leaves 15.
    EXPECT_EQ(sizeof cases / sizeof cases[0] + 15, ScreenWindow::keys().size()) << "and the other digits of both rows";
    unsigned none = 0;
    EXPECT_FALSE(ScreenWindow::commandOf(SDLK_q, &none));
    EXPECT_FALSE(ScreenWindow::commandOf(SDLK_F5, &none));
}

}  // namespace

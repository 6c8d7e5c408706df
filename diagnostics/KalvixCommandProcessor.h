// KalvixCommandProcessor: one line of the remote test server's protocol. A line is a command word,
// then single-quoted arguments each after one blank ('' inside an argument stands for one quote);
// the command runs and answers with "INFO: " lines and one "ACK" or "NACK: <reason>" line through
// the connection's reply interface. Commands: "version", "help", "grab" (the OSD plane as a BMP
// data block), "key" (a key as if pressed on the remote control), "listkeys", "testtool" (a test
// console command), "exit" (restarts the box) and "pid".
//
// "exit" and the test console commands that erase stored data or restart the box ("NVDS_DEL",
// "RM", "DRM", "RESET", "reboot") run only when the connection may (the server allows them for
// loopback clients, and for others when the profile says so); otherwise they answer "NACK: Not
// allowed from this address" and do nothing.
//
// Made for each line on the server's connection thread and gone after it.
#ifndef DIAGNOSTICS_KALVIXCOMMANDPROCESSOR_H
#define DIAGNOSTICS_KALVIXCOMMANDPROCESSOR_H

#include "porting/system/zaz_keys.h"

#include <atomic>

class AnyKalvixReplyConnection;
class UString;

// True from program start; the server's connection thread runs while it is. "exit" and a failed
// wait of that thread clear it, and nothing sets it again.
extern std::atomic<bool> kalvixer_running;

class KalvixCommandProcessor {
public:
    enum { MAX_ARGUMENTS = 9 };

    explicit KalvixCommandProcessor(AnyKalvixReplyConnection& connection, bool mayEraseOrRestart = true)
        : m_connection(connection), m_mayEraseOrRestart(mayEraseOrRestart) {}

    // Whether the test console command erases stored data or restarts the box.
    static bool erasesOrRestarts(const char* consoleCommand);

    // Parses the line (changed in place: quotes removed, arguments ended) and runs its command.
    void processLine(char* line);
    // Runs the named command with the null-ended argument list, checking the argument count.
    void processCommand(const char* name, const char* const* argv);

    void sendInfo(const UString& text);
    void sendAck();
    void sendNack(const UString& reason);

    // The server's key names: the id of the first row with the name, or -1.
    static ZAZ_keypressId keyByName(const char* name);
    // The number of rows of the key-name table and the name of a row.
    static unsigned keyCount();
    static const char* keyName(unsigned row);

    // The handlers of the command table.
    void version(int argc, const char* const* argv);
    void help(int argc, const char* const* argv);
    void grab(int argc, const char* const* argv);
    void key(int argc, const char* const* argv);
    void listkeys(int argc, const char* const* argv);
    void testtool(int argc, const char* const* argv);
    void exit(int argc, const char* const* argv);
    void pid(int argc, const char* const* argv);

private:
    KalvixCommandProcessor(const KalvixCommandProcessor&) = delete;
    KalvixCommandProcessor& operator=(const KalvixCommandProcessor&) = delete;

    // False, after the NACK, when the connection may not erase or restart.
    bool allowedToEraseOrRestart();

    AnyKalvixReplyConnection& m_connection;
    const bool m_mayEraseOrRestart;
};

// A heap copy of the text (free() it), or null when memory runs out.
char* testtool_helper(const char* text);

#endif

// Runs a python peer of the tests with the Debian interpreter (/usr/bin/python3, where the
// python3-* packages install); true when it exits with 0.
#ifndef TESTS_SUPPORT_PYTHONPEER_H
#define TESTS_SUPPORT_PYTHONPEER_H

#include <cstdlib>
#include <string>

inline bool runPythonPeer(const std::string& script, const std::string& arguments) {
    std::string command = "/usr/bin/python3 " + script + " " + arguments;
    return std::system(command.c_str()) == 0;
}

#endif

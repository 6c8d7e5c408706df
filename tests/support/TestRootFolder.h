// Every test runs with a root folder of its own: the main of every test program
// (TestRootMain.cpp) makes a fresh folder under /tmp before each test, names it in QUOLT_ROOT and
// removes it with everything in it once the test has ended. Between tests, and while the program
// starts and ends, QUOLT_ROOT names a folder of the program's own. So no test runs the receiver's
// code on the machine's own paths, files or network.
#ifndef TESTS_SUPPORT_TESTROOTFOLDER_H
#define TESTS_SUPPORT_TESTROOTFOLDER_H

#include <cstdlib>
#include <string>

// The root folder made for the running test (in a test program's main only).
std::string testRootFolder();

// QUOLT_ROOT naming a folder a fixture made, for a while: set() names it, restore() (or the end of
// the object) names again the folder named before, the test's own. A fixture never unsets the
// variable, so the code it leaves running never meets the machine's own paths.
class RootVariable {
public:
    RootVariable() = default;
    ~RootVariable() { restore(); }

    void set(const std::string& folder) {
        if (!m_set) {
            const char* previous = getenv("QUOLT_ROOT");
            m_hadPrevious = previous != nullptr;
            m_previous = m_hadPrevious ? previous : "";
            m_set = true;
        }
        setenv("QUOLT_ROOT", folder.c_str(), 1);
    }

    void restore() {
        if (!m_set) return;
        if (m_hadPrevious) {
            setenv("QUOLT_ROOT", m_previous.c_str(), 1);
        } else {
            unsetenv("QUOLT_ROOT");
        }
        m_set = false;
    }

private:
    RootVariable(const RootVariable&) = delete;
    RootVariable& operator=(const RootVariable&) = delete;

    bool m_set = false;
    bool m_hadPrevious = false;
    std::string m_previous;
};

#endif

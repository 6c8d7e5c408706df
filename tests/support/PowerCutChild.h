// The power-cut tests' view of one run of their child: it either finished every operation (exit
// status 0) or was killed by the cut (SIGKILL); anything else fails the test.
#ifndef TESTS_SUPPORT_POWERCUTCHILD_H
#define TESTS_SUPPORT_POWERCUTCHILD_H

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>

namespace testsupport {

// Runs the child at the cut with the journal path; counts the cuts and notes a finished run.
inline void runPowerCutChild(const std::string& program, int cut, const std::string& journal, bool& finished, int& cuts) {
    int status = runChildProcess(program, {std::to_string(cut), journal});
    ASSERT_NE(-1, status);
    if (WIFEXITED(status)) {
        ASSERT_EQ(0, WEXITSTATUS(status)) << "the child failed without a cut";
        finished = true;
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(SIGKILL, WTERMSIG(status));
        ++cuts;
    }
}

}  // namespace testsupport

#endif

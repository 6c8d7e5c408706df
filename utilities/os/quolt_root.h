// The one root folder. Every absolute path the receiver uses ("/root/rootfs_frequent_rw/...",
// "/mnt/sda1", "/tmp/resolv.conf", "/proc/partitions" when simulated) is built here: the value of
// the environment variable QUOLT_ROOT goes in front of it. Unset or empty, the paths are the real
// ones of the box; a PC run or a test sets it to a folder of its own, and nothing is written
// outside that folder.
#ifndef UTILITIES_OS_QUOLT_ROOT_H
#define UTILITIES_OS_QUOLT_ROOT_H

#include <cstddef>
#include <string>

// The root folder without a trailing slash; empty on a box.
std::string quoltRootFolder();

// The path under the root folder. Relative paths are returned unchanged.
std::string quoltRootPath(const char* absolutePath);

// The same into a caller's buffer; false (and an empty text) when it does not fit.
bool quoltRootPath(const char* absolutePath, char* out, size_t outSize);

#endif

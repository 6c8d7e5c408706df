// Folders and programs of the checkout and the build tree that tests and benchmarks read at run
// time (the fixtures, the receiver program, the stand-in tools, ...), by name: the build gives each
// target its paths through quolt_build_paths (cmake/QuoltLibrary.cmake), which also defines each
// name as a macro reading quoltBuildPath("NAME"). The paths live in one generated file per target,
// not on every compile line, so that the compiler cache serves other clones of the tree.
#ifndef TESTS_SUPPORT_BUILDPATHS_H
#define TESTS_SUPPORT_BUILDPATHS_H

#include <cstddef>

struct BuildPathEntry {
    const char* name;
    const char* path;
};

// Registers a generated table of the program (static objects of the generated files).
struct BuildPathRegistration {
    BuildPathRegistration(const BuildPathEntry* entries, size_t count);
};

// The path of a name the build gave this program; a program asking for a name it was not given
// is told so on standard error and ends (a test must not run on a guessed path). Not for static
// initialisers: the tables register themselves during static initialisation.
const char* quoltBuildPath(const char* name);

#endif

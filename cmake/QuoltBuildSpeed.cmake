# What makes builds cheap: a compiler cache that serves every clone of the tree, and a fast linker.
#
# ccache sees paths below the source root as relative ones (base_dir), and the debug information
# names the source root "." (-fdebug-prefix-map, which ccache applies to the working directory it
# hashes), so a compile in another clone in another folder hits the cache. Paths that tests read at
# run time stay off the command lines (quolt_build_paths). The cache is large enough for the four
# configurations of the check (release, ASan, TSan, fuzz).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_MAXSIZE=25G ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

# mold links the many test programs in a fraction of the time of GNU ld.
find_program(QUOLT_MOLD mold)
if(QUOLT_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
# A program records only the shared libraries it uses. The compiler driver's sanitizer options
# leave the link without --as-needed, and a test program of the sanitizer builds then loaded the
# media, network and XML libraries with their 140 dependencies at every start.
add_link_options(-Wl,--as-needed)
# The programs' debug information compressed: it is most of each of the hundred test programs,
# and a build's programs took half the space they do now (gdb and the sanitizers' symbolizer
# read it as it is).
add_link_options(-Wl,--compress-debug-sections=zlib)

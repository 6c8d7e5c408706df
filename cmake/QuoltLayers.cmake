# The layers of the receiver, bottom up. A library may link only libraries of its own layer or of
# a layer below it; `platform/` (our stand-ins for the chip and driver kits) may be linked only by
# the porting layer and by itself. quolt_library() records each library's folder; the check at
# the end of the configure fails it when a link goes the wrong way, naming both libraries.
#
# Programs of their own beside the receiver (quolt_standalone_program(), as the DNS relay in
# `dnsrelay/`, and the browser plug-ins of quolt_plugin(), loadable modules of `plugins/`)
# stand outside the layers: they link no library built here at all, only the system's, and the
# check fails the configure when one does.
#
# Each entry: a folder (relative to the source root) and its rank. The longest matching folder
# wins, so "slx/tables" ranks above "slx". A library in a folder with no entry fails the configure
# until its folder is given a place here.
set(QUOLT_LAYERS
  "utilities/os=0"
  "utilities=1"
  "crypto_src=1"
  "profile=2"
  "platform=3"
  "porting=4"
  "platform/browser=23"
  "profile/nvds=5"
  "hal=6"
  "slx/core=7"
  "string_compression=8"
  "slx/descriptors=9"
  "slx/tables=10"
  "slx/acquisition=11"
  "slx/servicelist=12"
  "slx/av=13"
  "slx/selection=14"
  "slx/guide=15"
  "slx/scan=16"
  "dsmcc_src=17"
  "slx/dsmcc=18"
  "update=19"
  "dvr=19"
  "network=19"
  "platform/dlnakit=19"
  "ivra=20"
  "dlna=20"
  "ui_framework_src=21"
  "svg_components=22"
  "svg_widgets_src=22"
  "app=30"
  "booking_system=30"
  "freeview_playback=31"
  "mheg=30"
  "hbb=30"
  "hbb_src=30"
  "hbb_solvane_src=30"
  "ait_hub=30"
  "daved=30"
  "ooif=30"
  "media=30"
  "diagnostics=30"
  "plugins=40"
)

# The rank of a folder and the folder entry it came from ("" and -1 when none matches).
function(quolt_layer_of folder out_rank out_entry)
  set(best_rank -1)
  set(best_entry "")
  set(best_length -1)
  foreach(entry ${QUOLT_LAYERS})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 rank)
    string(LENGTH "${prefix}" length)
    if(folder STREQUAL prefix OR folder MATCHES "^${prefix}/")
      if(length GREATER best_length)
        set(best_length ${length})
        set(best_rank ${rank})
        set(best_entry ${prefix})
      endif()
    endif()
  endforeach()
  set(${out_rank} ${best_rank} PARENT_SCOPE)
  set(${out_entry} "${best_entry}" PARENT_SCOPE)
endfunction()

# Records a library for the check: called by quolt_library().
function(quolt_layer_register name)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QUOLT_LAYER_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY QUOLT_FOLDER "${folder}")
endfunction()

# Records a program of its own for the check: called by quolt_standalone_program().
function(quolt_standalone_register name)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QUOLT_STANDALONE_PROGRAMS ${name})
  set_property(TARGET ${name} PROPERTY QUOLT_STANDALONE_FOLDER "${folder}")
endfunction()

# The targets a target links directly (plain library names and link flags left out).
function(quolt_linked_targets name out)
  get_target_property(links ${name} LINK_LIBRARIES)
  set(targets "")
  if(links)
    foreach(link ${links})
      if(TARGET ${link})
        list(APPEND targets ${link})
      endif()
    endforeach()
  endif()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# Checks every recorded library's links. Called once, after every folder has been added.
function(quolt_check_layers)
  get_property(libraries GLOBAL PROPERTY QUOLT_LAYER_LIBRARIES)
  set(problems "")
  foreach(name ${libraries})
    get_target_property(folder ${name} QUOLT_FOLDER)
    quolt_layer_of("${folder}" rank entry)
    if(rank EQUAL -1)
      string(APPEND problems "\n  ${name} (${folder}) is in a folder with no layer: add it to cmake/QuoltLayers.cmake")
      continue()
    endif()
    quolt_linked_targets(${name} links)
    foreach(link ${links})
      get_target_property(link_folder ${link} QUOLT_FOLDER)
      if(NOT link_folder)
        continue()
      endif()
      quolt_layer_of("${link_folder}" link_rank link_entry)
      if(link_rank GREATER rank)
        string(APPEND problems "\n  ${name} (${folder}) links ${link} (${link_folder}), a higher layer")
      elseif(link_entry STREQUAL "platform" AND NOT entry STREQUAL "platform" AND NOT entry STREQUAL "porting")
        string(APPEND problems "\n  ${name} (${folder}) links ${link} (${link_folder}): only the porting layer reaches the platform")
      endif()
    endforeach()
  endforeach()
  # A program of its own links only what the system brings (imported targets such as
  # Threads::Threads, or plain library names); any target built in this tree is one of ours.
  get_property(programs GLOBAL PROPERTY QUOLT_STANDALONE_PROGRAMS)
  foreach(name ${programs})
    get_target_property(folder ${name} QUOLT_STANDALONE_FOLDER)
    quolt_linked_targets(${name} links)
    foreach(link ${links})
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        get_target_property(link_folder ${link} SOURCE_DIR)
        file(RELATIVE_PATH link_folder ${CMAKE_SOURCE_DIR} ${link_folder})
        string(APPEND problems "\n  ${name} (${folder}) is a program of its own and links ${link} (${link_folder}): it may link only the system's libraries")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Library layers broken:${problems}")
  endif()
endfunction()

# The bot plays a fresh house in one mode: it must finish at least the missions this build lets a
# player finish, and end where it is expected to (escaped, or stopped at a named mission that needs
# something the house does not have yet). A bot that never starts, crashes, is caught or falls short
# fails.
#   cmake -DGAME=<sneakout> -DMODE=easy -DWORK=<folder> -DLEAST_DONE=<n> -DEXPECT=<ending> -P autoplay_check.cmake
# EXPECT is "escaped" or the text the ending starts with.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${GAME}" --headless --autoplay --mode "${MODE}" --scene 0 --frames 108000 --seed 3
          --data-dir "${WORK}/data" --report "${WORK}/report.json"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bot's run failed (${status}):\n${out}\n${err}")
endif()
file(READ "${WORK}/report.json" report)
string(JSON ending GET "${report}" autoplay ending)
string(JSON done GET "${report}" autoplay missions_done)
string(JSON outcome GET "${report}" outcome)
message(STATUS "${out}")
if(done LESS LEAST_DONE)
  message(FATAL_ERROR "the bot finished ${done} missions, fewer than ${LEAST_DONE}: ${ending}\n${report}")
endif()
if(ending MATCHES "caught by")
  message(FATAL_ERROR "the bot was caught: ${ending}\n${report}")
endif()
string(FIND "${ending}" "${EXPECT}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the bot ended \"${ending}\", not \"${EXPECT}...\"\n${report}")
endif()
if(EXPECT STREQUAL "escaped" AND NOT outcome STREQUAL "victory")
  message(FATAL_ERROR "the bot says it escaped but the run ended ${outcome}\n${report}")
endif()

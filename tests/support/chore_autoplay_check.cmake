# The bot plays one chore, started as after a defeat: it must finish the chore before its clock runs out
# and the run must be back in the house at the end. A bot that never starts, runs out of time, gives up
# a step or leaves the house unloaded fails.
#   cmake -DGAME=<sneakout> -DCHORE=Game1 -DWORK=<folder> -P chore_autoplay_check.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${GAME}" --headless --chore "${CHORE}" --autoplay --frames 9000 --seed 3
          --data-dir "${WORK}/data" --report "${WORK}/report.json"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bot's run failed (${status}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
foreach(line "playing ${CHORE}" "${CHORE} done, on the way back" "back in the house after ${CHORE}")
  string(FIND "${out}" "chore autoplay: ${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the bot never said \"${line}\":\n${out}\n${err}")
  endif()
endforeach()
foreach(bad "gave up" "did not take" "ended, on the way back")
  string(FIND "${out}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the bot's chore went wrong (${bad}):\n${out}")
  endif()
endforeach()
file(READ "${WORK}/report.json" report)
string(JSON state GET "${report}" game_state)
string(JSON room GET "${report}" player room)
if(NOT state STREQUAL "InGame" OR NOT room STREQUAL "Bedroom")
  message(FATAL_ERROR "the run ended in ${state} in ${room}, not in play in Tom's bedroom\n${report}")
endif()

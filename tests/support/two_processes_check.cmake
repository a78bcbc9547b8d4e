# Same seed, same input journal, two processes: the run reports must agree to the last field, the
# state hash included. A third run without the journal must end elsewhere, or the hash would be
# blind to what the player did.
#   cmake -DGAME=<sneakout> -DJOURNAL=<file> -DWORK=<folder> -P two_processes_check.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_game name)
  execute_process(
    COMMAND "${GAME}" --headless --frames 600 --seed 5 --data-dir "${WORK}/${name}-data"
            --report "${WORK}/${name}.json" ${ARGN}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${name} failed (${status}):\n${err}")
  endif()
  file(READ "${WORK}/${name}.json" report)
  set(${name}_report "${report}" PARENT_SCOPE)
endfunction()

run_game(first --replay "${JOURNAL}")
run_game(second --replay "${JOURNAL}")
run_game(still)

if(NOT first_report STREQUAL second_report)
  message(FATAL_ERROR "two runs of the same seed and journal ended apart:\n${first_report}\n---\n${second_report}")
endif()

string(JSON hash GET "${first_report}" state_hash)
string(JSON still_hash GET "${still_report}" state_hash)
string(JSON state GET "${first_report}" game_state)
string(JSON room GET "${first_report}" player room)
if(NOT hash MATCHES "^[0-9a-f]+$" OR NOT state STREQUAL "InGame")
  message(FATAL_ERROR "the journal run did not reach the house:\n${first_report}")
endif()
if(hash STREQUAL still_hash)
  message(FATAL_ERROR "the state hash did not change when Tom walked (${hash}):\n${first_report}\n---\n${still_report}")
endif()
message(STATUS "both runs: ${hash} (in the ${room}); without input: ${still_hash}")

# Runs the game in the window host without a display and checks its screenshot, then that the window
# host writes an input journal and plays one back.
# -DSNEAKOUT=... -DCHECK=... -DSCENE=... -DOUT=... -DDATA=...
file(REMOVE "${OUT}" "${DATA}/journal.json")
execute_process(
  COMMAND "${SNEAKOUT}" --scene-file "${SCENE}" --data-dir "${DATA}" --frames 120 --screenshot "${OUT}"
          --record "${DATA}/journal.json"
  RESULT_VARIABLE run_result
  TIMEOUT 100)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "sneakout exited with ${run_result}")
endif()
execute_process(COMMAND "${CHECK}" "${OUT}" 1280 720 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} shows no scene")
endif()

if(NOT EXISTS "${DATA}/journal.json")
  message(FATAL_ERROR "the window host wrote no input journal")
endif()
file(READ "${DATA}/journal.json" journal)
if(NOT journal MATCHES "\"sneakout-input\"" OR NOT journal MATCHES "\"size\":[ \n]*\\[[ \n]*1280")
  message(FATAL_ERROR "the input journal does not start with the window's size:\n${journal}")
endif()
execute_process(
  COMMAND "${SNEAKOUT}" --scene-file "${SCENE}" --data-dir "${DATA}" --frames 30 --replay "${DATA}/journal.json"
  RESULT_VARIABLE replay_result
  TIMEOUT 100)
if(NOT replay_result EQUAL 0)
  message(FATAL_ERROR "sneakout exited with ${replay_result} replaying its own journal")
endif()
file(WRITE "${DATA}/broken.json" "{\"format\": \"sneakout-input\", \"events\": [{\"frame\": -1}]}")
execute_process(
  COMMAND "${SNEAKOUT}" --scene-file "${SCENE}" --data-dir "${DATA}" --frames 30 --replay "${DATA}/broken.json"
  RESULT_VARIABLE broken_result
  ERROR_VARIABLE broken_error
  TIMEOUT 100)
if(broken_result EQUAL 0 OR NOT broken_error MATCHES "cannot replay")
  message(FATAL_ERROR "a broken journal was not refused (exit ${broken_result}): ${broken_error}")
endif()

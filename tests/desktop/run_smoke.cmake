# Runs the game in the window host without a display and checks its screenshot.
# -DSNEAKOUT=... -DCHECK=... -DSCENE=... -DOUT=... -DDATA=...
file(REMOVE "${OUT}")
execute_process(
  COMMAND "${SNEAKOUT}" --scene-file "${SCENE}" --data-dir "${DATA}" --frames 120 --screenshot "${OUT}"
  RESULT_VARIABLE run_result
  TIMEOUT 100)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "sneakout exited with ${run_result}")
endif()
execute_process(COMMAND "${CHECK}" "${OUT}" 1280 720 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} shows no scene")
endif()

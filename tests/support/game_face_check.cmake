# Game code reaches the engine through its game face (platform::Current(), a GameEngine); the whole
# Engine (platform::CurrentEngine()) is for the platform, the hosts, main(), tests and tools.
#   cmake -DSRC=<src folder> -P game_face_check.cmake
set(game_folders core pools persistence audio effects items world player npc ui minigames monetization)
set(offenders "")
foreach(folder ${game_folders})
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "CurrentEngine\\(")
    if(lines)
      list(APPEND offenders "${file}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "game code takes the whole engine (use platform::Current()):\n  ${listed}")
endif()

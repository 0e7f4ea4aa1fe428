# Runs GameHost and checks its exit code and that its output matches a pattern.
#   -DGAME_HOST=<executable> -DHOST_ARGS=<arguments separated by |>
#   -DEXPECTED_EXIT=<code> -DEXPECTED_OUTPUT=<regular expression>
string(REPLACE "|" ";" Arguments "${HOST_ARGS}")
execute_process(
  COMMAND "${GAME_HOST}" ${Arguments}
  RESULT_VARIABLE ExitCode
  OUTPUT_VARIABLE Output
  ERROR_VARIABLE Output
  TIMEOUT 60)
if(NOT ExitCode STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "GameHost exited with ${ExitCode}, expected ${EXPECTED_EXIT}:\n${Output}")
endif()
if(NOT Output MATCHES "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR "GameHost output does not match \"${EXPECTED_OUTPUT}\":\n${Output}")
endif()

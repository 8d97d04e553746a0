# Packs the asset folder with the key read from KEY_FILE, handed to kca_pack in
# its environment so that no command line shows it.
file(READ "${KEY_FILE}" key)
set(ENV{KORVIX_ASSETS_KEY} "${key}")
execute_process(COMMAND "${PACK}" "${FOLDER}" "${ARCHIVE}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kca_pack could not pack ${FOLDER}")
endif()

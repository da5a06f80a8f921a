# Installs the build into a fresh prefix outside the build tree and plays one level with the
# installed binary from an unrelated working directory, with no content named anywhere: the
# binary must find the content installed beside it.
# cmake -DBUILD_DIR=<build tree> -DWORK=<scratch folder> -P InstallCheck.cmake
if(NOT BUILD_DIR OR NOT WORK)
  message(FATAL_ERROR "pass -DBUILD_DIR and -DWORK")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere" "${WORK}/tmp")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
set(ENV{FIELDLINE_CONTENT} "")
set(ENV{TMPDIR} "${WORK}/tmp")
execute_process(COMMAND "${WORK}/prefix/bin/fieldline" play --levels 1 --fresh
                WORKING_DIRECTORY "${WORK}/elsewhere"
                RESULT_VARIABLE played OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT played EQUAL 0 OR NOT out MATCHES "won +1")
  message(FATAL_ERROR "the installed fieldline did not win a level (exit ${played}):\n${out}\n${err}")
endif()
execute_process(COMMAND "${WORK}/prefix/bin/fieldline" validate WORKING_DIRECTORY "${WORK}/elsewhere"
                RESULT_VARIABLE validated OUTPUT_VARIABLE vout ERROR_VARIABLE verr)
if(NOT validated EQUAL 0 OR NOT vout MATCHES "share/fieldline/content: no problems")
  message(FATAL_ERROR "the installed fieldline validate did not check its own content (exit ${validated}):\n${vout}\n${verr}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "installed tree plays from ${WORK}/elsewhere")

# Configures and builds the soak and the headless tool with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own. CTest runs it as the set-up of
# the sanitized soak and bad-input tests; run_long_soak.sh runs it by hand:
#
#   cmake -DSOURCE_DIR=<checkout> -DBUILD_DIR=<folder> [-DCXX=... -DCC=...] -P sanitizer_build.cmake
foreach(required SOURCE_DIR BUILD_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "sanitizer_build.cmake needs -D${required}=...")
  endif()
endforeach()
set(compilers "")
if(DEFINED CXX)
  list(APPEND compilers -DCMAKE_CXX_COMPILER=${CXX})
endif()
if(DEFINED CC)
  list(APPEND compilers -DCMAKE_C_COMPILER=${CC})
endif()
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)

# Several builds of one checkout share the folder: one at a time builds in it.
file(MAKE_DIRECTORY ${BUILD_DIR})
file(LOCK ${BUILD_DIR}/sanitizer-build.lock GUARD PROCESS TIMEOUT 3600 RESULT_VARIABLE locked)
if(NOT locked EQUAL 0)
  message(FATAL_ERROR "the sanitizer build in ${BUILD_DIR} stayed locked: ${locked}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} ${compilers}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRIVO_SANITIZE=ON -DQUADRIVO_SDL=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the sanitizer build in ${BUILD_DIR} failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target quadrivo_soak quadrivo-headless -j ${jobs}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the sanitizer build in ${BUILD_DIR} failed")
endif()

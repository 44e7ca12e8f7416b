# Makes the program's loader (quadrivo.js) the same wherever and whenever it was built. The
# file packager of this Emscripten names the data package by the build folder's absolute path
# and gives it a random id (used only to tell packages apart); the path becomes the package's
# file name and the id one made from the package's bytes.
# The package's name may be given (PACKAGE_NAME): the page hands the package to the loader itself.
# usage: cmake -DLOADER=.../quadrivo.js -DPACKAGE=.../quadrivo.data [-DPACKAGE_NAME=...]
#   -P make_package_reproducible.cmake
if(PACKAGE_NAME)
  set(package_name "${PACKAGE_NAME}")
else()
  get_filename_component(package_name "${PACKAGE}" NAME)
endif()
file(READ "${LOADER}" loader)
string(REPLACE "\"${PACKAGE}\"" "\"${package_name}\"" loader "${loader}")
string(REPLACE "\"datafile_${PACKAGE}\"" "\"datafile_${package_name}\"" loader "${loader}")
file(SHA256 "${PACKAGE}" hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" loader "${loader}")
get_filename_component(folder "${PACKAGE}" DIRECTORY)
string(FIND "${loader}" "${folder}" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "${LOADER} still names the build folder ${folder}")
endif()
file(WRITE "${LOADER}" "${loader}")

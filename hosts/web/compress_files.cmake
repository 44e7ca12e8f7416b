# Writes NAME.gz (gzip -9, without a name or time in it) and, when brotli is there, NAME.br
# beside each of FILES (separated by commas, in DIR): the page fetches the .gz of its large
# files where the browser can unpack them, and servers that send precompressed files find both.
# usage: cmake -DDIR=... -DFILES=a,b -DGZIP=... [-DBROTLI=...] -P compress_files.cmake
string(REPLACE "," ";" files "${FILES}")
foreach(name IN LISTS files)
  execute_process(COMMAND "${GZIP}" -9 -n -c "${DIR}/${name}" OUTPUT_FILE "${DIR}/${name}.gz"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${DIR}/${name}")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -c "${DIR}/${name}" OUTPUT_FILE "${DIR}/${name}.br"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${DIR}/${name}")
    endif()
  endif()
endforeach()

# Writes the page's service worker from its template: the files to keep (FILES, separated by
# commas, in DIR) and a cache name made from their contents.
# usage: cmake -DTEMPLATE=... -DOUTPUT=... -DDIR=... -DFILES=a,b,c -P write_service_worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(contents "")
set(quoted "'./'")
foreach(name IN LISTS files)
  file(SHA256 "${DIR}/${name}" hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 QUADRIVO_CACHE_VERSION)
set(QUADRIVO_CACHED_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)

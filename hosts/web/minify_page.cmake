# Writes the page (index.html) without its comments and indentation, a fifth of its bytes,
# which a server that compresses nothing sends at every first visit.
# usage: cmake -DINPUT=.../index.html -DOUTPUT=... -P minify_page.cmake
file(READ "${INPUT}" page)
string(REGEX REPLACE "<!--([^-]|-[^-]|--+[^->])*--+>" "" page "${page}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" page "${page}")
string(REGEX REPLACE "\n[ \t]+" "\n" page "${page}")
string(REGEX REPLACE "\n\n+" "\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")

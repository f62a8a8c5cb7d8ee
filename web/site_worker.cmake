# Writes the site's service worker OUT from its source TEMPLATE with the build's list of the
# site's files in it: each file of FILES (names in the folder SITE, separated by commas) with the
# SHA-256 of its content, and the build's name, made from that list. So the worker changes
# whenever any file of the site does, and browsers take it as a new build.
string(REPLACE "," ";" names "${FILES}")
set(list "")
foreach(name ${names})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "the site has no ${name}")
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND list "\n  '${name}': '${hash}',")
endforeach()
string(APPEND list "\n")
string(SHA256 build "${list}")
string(SUBSTRING ${build} 0 16 build)

file(READ ${TEMPLATE} worker)
foreach(marker "{/* @SITE_FILES@ */}" "'@SITE_BUILD@'")
  string(FIND "${worker}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no ${marker}")
  endif()
endforeach()
string(REPLACE "{/* @SITE_FILES@ */}" "{${list}}" worker "${worker}")
string(REPLACE "'@SITE_BUILD@'" "'${build}'" worker "${worker}")
file(WRITE ${OUT} "${worker}")

# Makes the offline file OUT from the site's page PAGE: its style sheet STYLE and SCRIPT, its
# modules as one classic script (bundle_page.mjs), put inside it, the program PROGRAM (one file,
# its .wasm within) after the script, the favicon as the data: URL in the file ICON, and the
# page marked as offline so that it starts that program and loads nothing. A file is no
# installable site: it has no web app manifest.
file(READ ${PAGE} page)
file(READ ${STYLE} style)
file(READ ${SCRIPT} script)
file(READ ${PROGRAM} program)
file(READ ${ICON} icon)
foreach(part STYLE SCRIPT PROGRAM)
  string(TOLOWER ${part} name)
  string(FIND "${${name}}" "</" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${${part}} holds \"</\", which would end its element in the page")
  endif()
endforeach()

function(replace_once from to)
  string(FIND "${page}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${from}")
  endif()
  string(REPLACE "${from}" "${to}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()

replace_once("<html lang=\"cs\">" "<html lang=\"cs\" data-offline>")
replace_once("<link rel=\"icon\" type=\"image/png\" href=\"icons/zubro-64.png\">"
             "<link rel=\"icon\" type=\"image/png\" href=\"${icon}\">")
replace_once("<link rel=\"apple-touch-icon\" href=\"icons/zubro-192.png\">\n" "")
replace_once("<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" "")
replace_once("<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>")
replace_once("<script type=\"module\" src=\"page/main.js\"></script>"
             "<script>\n${script}</script>\n<script>\n${program}</script>")
file(WRITE ${OUT} "${page}")

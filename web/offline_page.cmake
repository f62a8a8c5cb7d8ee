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

# The SHA-256 of text as a Content-Security-Policy names it: the digest in base64.
function(csp_hash text out)
  string(SHA256 hex "${text}")
  set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(base64 "")
  string(LENGTH "${hex}" length)
  foreach(at RANGE 0 ${length} 6)
    if(at EQUAL length)
      break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group) # three bytes, fewer at the end
    string(LENGTH "${group}" group_length)
    math(EXPR bytes "${group_length} / 2")
    math(EXPR value "(0x${group}) << (8 * (3 - ${bytes}))")
    foreach(sextet 0 1 2 3)
      if(sextet GREATER bytes)
        string(APPEND base64 "=")
      else()
        math(EXPR index "(${value} >> (18 - 6 * ${sextet})) & 63")
        string(SUBSTRING "${digits}" ${index} 1 digit)
        string(APPEND base64 "${digit}")
      endif()
    endforeach()
  endforeach()
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

replace_once("<html lang=\"cs\">" "<html lang=\"cs\" data-offline>")
replace_once("<link rel=\"icon\" type=\"image/png\" href=\"icons/zubro-64.png\">"
             "<link rel=\"icon\" type=\"image/png\" href=\"${icon}\">")
replace_once("<link rel=\"apple-touch-icon\" href=\"icons/zubro-192.png\">\n" "")
replace_once("<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" "")
replace_once("<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>")
replace_once("<script type=\"module\" src=\"page/main.js\"></script>"
             "<script>\n${script}</script>\n<script>\n${program}</script>")
# A file has no origin to name: its policy allows exactly its own style and two scripts, by their
# digests, the program compiled from the bytes within it (which some browsers fetch from their
# data: URL), and the icon's data: URL.
csp_hash("\n${style}" style_hash)
csp_hash("\n${script}" script_hash)
csp_hash("\n${program}" program_hash)
replace_once("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' blob: data:; connect-src 'self' data:;"
             "default-src 'none'; script-src ${script_hash} ${program_hash} 'wasm-unsafe-eval'; style-src ${style_hash}; img-src blob: data:; connect-src data:;")
file(WRITE ${OUT} "${page}")

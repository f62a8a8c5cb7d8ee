// Whether two names given on the command line are one file, so that the program never writes
// two things (the game record, the transcript, the screenshot) into one.
#pragma once

#include <string>

// True when a and b name one file: once both exist, the same file on the same device, however
// it is reached (a hard link, a symbolic link, another spelling of the path); before, the same
// place once the folders and links along the way are resolved. A character device (/dev/null,
// a terminal) takes any number of writers and is never counted.
bool name_one_file(const std::string& a, const std::string& b);

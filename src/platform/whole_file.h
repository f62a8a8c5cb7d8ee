// A file read whole, and a file written whole so that a kill at any moment leaves either its
// old content or the new one: the new content goes into a new file beside it, which is made
// durable and then takes its name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class FileRead { READ, MISSING, NOT_A_FILE, FAILED };

// At most `limit` bytes of the file into out (a longer file gives limit + 1, enough to tell it
// is too long). MISSING when no file has the name; NOT_A_FILE, with what it is instead ("a
// FIFO", "a folder", "a device"), when the name is no plain file, which is then not read (a FIFO
// is opened without waiting for a program to write it); FAILED with the reason otherwise.
FileRead read_whole_file(const std::string& path, size_t limit, std::string& out, std::string& why);

// Whether a new file can be made beside path, so that writing it later can work. False with
// the reason. The new files that a run killed before it could rename one left beside path are
// removed.
bool can_write_whole_file(const std::string& path, std::string& why);

// The content gives way to data; a file there keeps its mode, a new one is for its owner alone.
// False with the reason; the file is then as it was.
bool write_whole_file(const std::string& path, const uint8_t* data, size_t size, std::string& why);

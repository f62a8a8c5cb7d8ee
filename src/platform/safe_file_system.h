// What the safe file writer needs of the system, in the form each system has (this file's .cpp
// for POSIX systems, safe_file_system_windows.cpp for Windows): a lock shared with the other
// runs writing the file, whether a descriptor is still the file under its name, reading back,
// and a new file beside it that takes its name in one step.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The path with its links resolved, so that a file put in its place lands where the file is;
// the path itself when that cannot be told.
std::string resolved_path(const std::string& path);

// Takes the lock of the whole file open as fd, waiting up to wait_ms while another holds it; a
// file system without locks counts as locked. False when the lock stayed with the other. The
// lock goes with the descriptor's close.
bool lock_whole_file(int fd, int wait_ms);

// Whether fd is the file that path names now (a file replaced under its name is another).
bool is_file_named(int fd, const std::string& path);

// Reads size bytes from `at`; false when they cannot all be read.
bool read_file_at(int fd, off_t at, char* out, size_t size);

// A new file beside path, in its folder, with a name of its own that new_file_prefix(path)
// begins (made at `made`), open for writing; -1 with errno when none can be made. EACCES,
// EPERM and EROFS mean that the folder takes no new file (or that this system cannot put one in
// the place of a file open elsewhere).
int make_file_beside(const std::string& path, std::string& made);
std::string new_file_prefix(const std::string& path);

// The new file, written, is given `like`'s mode (and owner, where this run may give a file
// away), made durable on the disk (fsync) and closed. False with errno.
bool give_mode_sync_and_close(int fd, const struct stat& like);

// The new file `made` takes path's name in one step: the old file goes with it. False with errno.
bool rename_over(const std::string& made, const std::string& path);

// Removes the new files beside path that a run killed before rename_over left behind.
void remove_files_left_beside(const std::string& path);

#pragma once
// Opening a file the user named for reading. A named pipe, a device or a socket would block a
// read for good or never end (/dev/zero), so the file is opened without waiting for a writer
// and anything but a regular file is refused with a reason a person can read.
#include <cstdio>
#include <string>

namespace korvane {

// A descriptor of the regular file `path`, opened for reading (blocking reads, close on exec);
// -1 and the reason when it cannot be opened or is not a regular file.
int openRegularFile(const std::string &path, std::string &reason);

// The same as a stdio stream ("rb"); nullptr and the reason on failure.
std::FILE *openRegularFileStream(const std::string &path, std::string &reason);

// Why `path` is not a regular file ("it is a named pipe (FIFO), not a regular file"), or empty
// when it is one (or does not exist: opening it says why).
std::string notRegularFileReason(const std::string &path);

} // namespace korvane

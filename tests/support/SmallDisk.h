#pragma once
// A real, nearly full file system for tests of writing: a tmpfs of a few pages mounted on a
// fresh folder (this needs root; ok() is false where mounting is not allowed, and the test skips).
// fill() takes every free byte, so that the next write fails with "No space left on device".
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace korvane::test {

class SmallDisk {
public:
    explicit SmallDisk(const std::string &size = "64k")
    {
        mounted_ = ::mount("tmpfs", dir_.str().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(dir_.str().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ok() const { return mounted_; }
    const std::filesystem::path &path() const { return dir_.path(); }

    // Writes a filler file until the file system is full.
    void fill() const
    {
        std::ofstream filler(dir_.path() / ".filler", std::ios::binary);
        const std::vector<char> page(4096, 'f');
        while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
        }
        // A part page may still be free: fill it byte by byte.
        filler.clear();
        while (filler.put('f') && filler.flush()) {
        }
    }

private:
    TempDir dir_;
    bool mounted_ = false;
};

} // namespace korvane::test

/*
 * Loads a whole file into memory through POSIX calls, with a small owner class closing the
 * descriptor on every return path. Each failure turns errno into text for the caller and yields
 * nullopt, so a partly read file is never handed back. The loop reads until end of file and uses
 * the size from fstat only to reserve space.
 */
#include "scorekit/document/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemText(int error) { return std::strerror(error); }

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::string& error)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        error = SystemText(errno);
        return std::nullopt;
    }
    struct stat info{};
    if (::fstat(file.Get(), &info) != 0) {
        error = SystemText(errno);
        return std::nullopt;
    }
    // Opening a directory read-only succeeds, so it is turned away here, before any read.
    if (S_ISDIR(info.st_mode)) {
        error = SystemText(EISDIR);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            // A signal arrived before any byte was read, so trying again loses nothing.
            if (errno == EINTR)
                continue;
            error = SystemText(errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

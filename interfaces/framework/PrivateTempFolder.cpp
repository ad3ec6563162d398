/*
 * Makes a uniquely named folder when the object is built and deletes it in the destructor.
 */
#include "interfaces/framework/PrivateTempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

PrivateTempFolder::PrivateTempFolder(const std::string& prefix)
{
    std::string base = "/tmp";
    // A relative or empty TMPDIR is passed over, so the path does not depend on the working
    // directory.
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && tmpdir[0] == '/')
        base = tmpdir;
    if (base.back() != '/')
        base += '/';
    std::string pattern = base + prefix + "XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700 and a name that cannot clash.
    if (mkdtemp(buffer.data()))
        m_path = std::string(buffer.data()) + "/";
}

PrivateTempFolder::~PrivateTempFolder()
{
    if (m_path.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

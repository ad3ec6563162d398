#pragma once
// A folder of the process's own for its temporary files: created with a name no other process can
// have guessed, readable by the user alone (mode 0700), and removed with everything in it when the
// object goes.

#include <string>

class PrivateTempFolder {
public:
    // Creates "<temporary folder>/<prefix>XXXXXX", the temporary folder being $TMPDIR or /tmp.
    // Path() is empty when that fails.
    explicit PrivateTempFolder(const std::string& prefix);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The folder with a trailing "/", or empty when it could not be created.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

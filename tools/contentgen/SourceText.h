#pragma once
// The readable content sources are plain text: one record a line, words separated by blanks, "#"
// starting a comment. This reads them into lines of words that remember where they stand, so that a
// mistake in a source is reported as "file:line: what is wrong".

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in a content source; the message names the file and line.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SourceLine {
    std::string file; // as given to ReadSourceLines, for messages
    int number = 0;   // counted from 1
    std::vector<std::string> words;

    // The words from `first` on, joined by single blanks.
    std::string Rest(std::size_t first) const;
    [[noreturn]] void Fail(const std::string& what) const;
};

// The lines of the file that hold words, comments removed. Throws SourceError when the file cannot be
// read.
std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path);

// Numbers in sources. Both throw SourceError (naming `line`) unless the whole word is a number.
int ParseInt(const SourceLine& line, const std::string& word);
double ParseNumber(const SourceLine& line, const std::string& word);

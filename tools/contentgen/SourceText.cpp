/*
 * Turns a text file into numbered lines of words and converts single words to numbers, with faults
 * thrown as SourceError carrying the file and line.
 */
#include "tools/contentgen/SourceText.h"

#include <charconv>
#include <fstream>
#include <sstream>

std::string SourceLine::Rest(std::size_t first) const
{
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (!text.empty())
            text += ' ';
        text += words[i];
    }
    return text;
}

void SourceLine::Fail(const std::string& what) const
{
    throw SourceError(file + ":" + std::to_string(number) + ": " + what);
}

std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw SourceError(path.string() + ": cannot be read");
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are dropped, so the numbers match what an editor
        // shows.
        ++number;
        // A "#" cuts the line wherever it stands, even inside a word: "Dha#x" leaves "Dha".
        if (const auto comment = text.find('#'); comment != std::string::npos)
            text.erase(comment);
        std::istringstream words(text);
        SourceLine line{path.string(), number, {}};
        for (std::string word; words >> word;)
            line.words.push_back(word);
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

int ParseInt(const SourceLine& line, const std::string& word)
{
    int value = 0;
    // from_chars stops at the first character that does not fit, so "12x" is caught by comparing
    // `end`, and a value too large for int by `error`.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        line.Fail("\"" + word + "\" is not a whole number");
    return value;
}

double ParseNumber(const SourceLine& line, const std::string& word)
{
    double value = 0;
    // from_chars also reads "inf" and "nan" as numbers, so a caller that needs a finite value must
    // check the range itself.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        line.Fail("\"" + word + "\" is not a number");
    return value;
}

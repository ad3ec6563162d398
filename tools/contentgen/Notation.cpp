/*
 * Turns lines of words into timed elements and vibhags, with one running clock in ticks. The
 * caller's splitter decides what the elements of a word are, so the same layout serves different
 * alphabets. Vibhags are opened with length 0 when their mark is read and get their lengths at the
 * end, from the start of the next one. The formatting functions below turn such results back into
 * short text.
 */
#include "tools/contentgen/Notation.h"

namespace {

bool IsVibhagMark(const std::string& word)
{
    if (word == "X" || word == "0")
        return true;
    // A numbered mark has one or two digits and does not start with 1, so "1" is refused.
    if (word.empty() || word.size() > 2 || word[0] < '2' || word[0] > '9')
        return false;
    return word.size() == 1 || (word[1] >= '0' && word[1] <= '9');
}

// The ticks a word lasts: a beat, or a beat divided by the number after "/".
int WordTicks(const SourceLine& line, const std::string& word, std::string& body)
{
    const auto slash = word.find('/');
    // Without a slash, find gives npos and substr takes the whole word. "G/2" gives the body "G"
    // and half a beat.
    body = word.substr(0, slash);
    if (slash == std::string::npos)
        return kTicksPerBeat;
    const int divisor = ParseInt(line, word.substr(slash + 1));
    // The divisor must divide the beat's ticks exactly, so that the clock stays in whole ticks.
    if (divisor <= 0 || kTicksPerBeat % divisor != 0)
        line.Fail("\"" + word + "\": a beat cannot be divided by " + word.substr(slash + 1));
    return kTicksPerBeat / divisor;
}

} // namespace

LaidOutNotation LayOutNotation(const std::vector<SourceLine>& lines, std::size_t firstWord,
                               const WordSplitter& split)
{
    LaidOutNotation notation;
    // True at the start and after each "|": the next word must then be a mark. It is not reset
    // between lines, so a vibhag may run on over a line's end.
    bool expectMark = true;
    int time = 0;
    const SourceLine* lastLine = nullptr;
    for (const SourceLine& line : lines) {
        lastLine = &line;
        for (std::size_t i = firstWord; i < line.words.size(); ++i) {
            const std::string& word = line.words[i];
            if (word == "|") {
                if (expectMark)
                    line.Fail("a vibhag without its mark or bols");
                expectMark = true;
                continue;
            }
            if (expectMark) {
                if (!IsVibhagMark(word))
                    line.Fail("expected a vibhag mark (X, 0 or the number of a tali) before \"" + word + "\"");
                // If the clock has not moved since the last mark, that vibhag held nothing, as in
                // "X | 2".
                if (!notation.vibhags.empty() && notation.vibhags.back().start == time)
                    line.Fail("an empty vibhag");
                notation.vibhags.push_back({word, time, 0});
                expectMark = false;
                continue;
            }
            std::string body;
            const int ticks = WordTicks(line, word, body);
            const std::vector<std::string> elements = split(line, body);
            const int count = static_cast<int>(elements.size());
            // The zero test comes first, since it guards the modulo. Two elements share a plain
            // word as half a beat each, and a word ending in "/2" as a quarter each.
            if (count == 0 || ticks % count != 0)
                line.Fail("\"" + word + "\" cannot share its time equally among its elements");
            for (const std::string& element : elements) {
                if (element == kContinuation) {
                    if (notation.elements.empty())
                        line.Fail("\"-\" continues nothing");
                    // Lengthens the last element wherever it stands, even across a "|" or on an
                    // earlier line, while the clock moves on as usual.
                    notation.elements.back().length += ticks / count;
                } else {
                    // The copy keeps the file and line number for error messages but leaves out
                    // the words.
                    notation.elements.push_back({element, time, ticks / count, SourceLine{line.file, line.number, {}}});
                }
                time += ticks / count;
            }
        }
    }
    if (notation.elements.empty()) {
        if (lastLine)
            lastLine->Fail("the notation is empty");
        throw SourceError("the notation is empty");
    }
    // A "|" at the very end leaves expectMark true and is accepted; a mark with nothing after it
    // is not. There is a vibhag to look at, as no element gets in before a mark.
    if (!expectMark && notation.vibhags.back().start == time)
        lastLine->Fail("an empty vibhag");
    for (std::size_t i = 0; i < notation.vibhags.size(); ++i) {
        // The last vibhag has no successor and ends where the clock stopped.
        const int end = i + 1 < notation.vibhags.size() ? notation.vibhags[i + 1].start : time;
        notation.vibhags[i].length = end - notation.vibhags[i].start;
    }
    notation.length = time;
    return notation;
}

std::string DescribeVibhags(const std::vector<Vibhag>& vibhags)
{
    // Four vibhags of four beats give "4+4+4+4".
    std::string text;
    for (const Vibhag& vibhag : vibhags) {
        if (!text.empty())
            text += '+';
        text += FormatBeats(vibhag.length);
    }
    return text;
}

std::string DescribeMarks(const std::vector<Vibhag>& vibhags)
{
    std::string text;
    // The marks are joined with single spaces, as in "X 2 0 3".
    for (const Vibhag& vibhag : vibhags)
        text += (text.empty() ? "" : " ") + vibhag.mark;
    return text;
}

std::string FormatBeats(int ticks)
{
    std::string text = std::to_string(ticks / kTicksPerBeat);
    int rest = ticks % kTicksPerBeat;
    if (rest == 0)
        return text;
    text += '.';
    // Halves, quarters and eighths end within three places; thirds are cut there.
    for (int places = 0; rest != 0 && places < 3; ++places) {
        // Long division, one decimal at a time: a quarter becomes 2.5 beats, giving the digit 2
        // and leaving a half, which gives 5, so ".25". A third stops at ".333".
        rest *= 10;
        text += static_cast<char>('0' + rest / kTicksPerBeat);
        rest %= kTicksPerBeat;
    }
    return text;
}

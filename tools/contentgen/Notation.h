#pragma once
// The rhythmic notation shared by thekas and lehras, as musicians write them:
//
//   X Dha Dhin Dhin Dha | 2 Dha Dhin Dhin Dha | 0 Dha Tin Tin Ta | 3 Ta Dhin Dhin Dha |
//
// "|" separates vibhags and each vibhag opens with its mark: X for the sam, 0 for khali, a number
// for a tali. Every word lasts one beat; "word/n" lasts 1/n of a beat. A word may hold several
// elements ("DhaGe", "TiRaKiTa", "N.R"), which share its time equally. The element "-" continues the
// one before it, so "Dhin -" is a Dhin of two beats.

#include "interfaces/framework/SharedTypes.h"
#include "tools/contentgen/SourceText.h"

#include <functional>
#include <string>
#include <vector>

struct Vibhag {
    std::string mark;
    int start = 0; // ticks
    int length = 0;
};

struct TimedElement {
    std::string text;
    int start = 0; // ticks from the start of the notation
    int length = 0;
    SourceLine where; // the file and line it was written on (without its words), for messages
};

struct LaidOutNotation {
    std::vector<Vibhag> vibhags;
    std::vector<TimedElement> elements;
    int length = 0; // ticks
};

inline constexpr const char* kContinuation = "-";

// Splits a word (its "/n" already removed) into elements; throws SourceError naming `line` for a
// word it cannot read. "-" elements are passed through.
using WordSplitter = std::function<std::vector<std::string>(const SourceLine& line, const std::string& word)>;

// Lays out the words of `lines` from word `firstWord` of each line on (the words before it are the
// field name). Throws SourceError for a missing or unknown vibhag mark, an empty vibhag, a duration
// that does not divide a beat into whole ticks, a continuation with nothing before it and an empty
// notation.
LaidOutNotation LayOutNotation(const std::vector<SourceLine>& lines, std::size_t firstWord,
                               const WordSplitter& split);

// The vibhag structure as musicians read it, e.g. "4+4+4+4", or "2+2+2+2+1.5+1.5".
std::string DescribeVibhags(const std::vector<Vibhag>& vibhags);
// The vibhags' marks, e.g. "X 2 0 3".
std::string DescribeMarks(const std::vector<Vibhag>& vibhags);
// A duration in beats, e.g. "2", "1.5", "0.25".
std::string FormatBeats(int ticks);

#pragma once
// A content source whose lines each begin with a field name ("name Tritaal", "tempo 120"): its lines
// grouped by field, checked against the fields the file kind allows.

#include "tools/contentgen/SourceText.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class SourceFields {
public:
    // Throws SourceError for a field not in `known`.
    SourceFields(std::vector<SourceLine> lines, std::initializer_list<const char*> known);

    // The one line of `field`; throws SourceError when it is missing or repeated.
    const SourceLine& One(const std::string& field) const;
    // The text after the field name of its one line.
    std::string Text(const std::string& field) const { return One(field).Rest(1); }
    // Every line of `field` in file order (none when it is absent).
    const std::vector<SourceLine>& All(const std::string& field) const;
    // The file, for messages about the whole source.
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
    std::map<std::string, std::vector<SourceLine>> m_fields;
};

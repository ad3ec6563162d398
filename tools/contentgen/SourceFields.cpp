/*
 * Groups the lines of a source by their first word and hands them back by field, so that callers
 * get either a usable line or a SourceError.
 */
#include "tools/contentgen/SourceFields.h"

#include <algorithm>
#include <string_view>

SourceFields::SourceFields(std::vector<SourceLine> lines, std::initializer_list<const char*> known)
{
    for (SourceLine& line : lines) {
        // Needs at least one word in each line, which ReadSourceLines ensures by dropping blank
        // ones.
        const std::string& field = line.words.front();
        if (std::none_of(known.begin(), known.end(), [&](std::string_view name) { return name == field; }))
            line.Fail("unknown field \"" + field + "\"");
        if (m_file.empty())
            m_file = line.file;
        m_fields[field].push_back(std::move(line));
    }
}

const SourceLine& SourceFields::One(const std::string& field) const
{
    const auto found = m_fields.find(field);
    if (found == m_fields.end())
        throw SourceError(m_file + ": the field \"" + field + "\" is missing");
    if (found->second.size() > 1)
        found->second[1].Fail("the field \"" + field + "\" is given twice");
    // Callers may read words[1] of the returned line without checking because of this test.
    if (found->second.front().words.size() < 2)
        found->second.front().Fail("the field \"" + field + "\" has no value");
    return found->second.front();
}

const std::vector<SourceLine>& SourceFields::All(const std::string& field) const
{
    // A shared empty list gives an absent field something to refer to without adding it to the
    // map.
    static const std::vector<SourceLine> none;
    const auto found = m_fields.find(field);
    return found == m_fields.end() ? none : found->second;
}

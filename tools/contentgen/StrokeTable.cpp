/*
 * Reads the named strokes of the kits into a map keyed by kit number and stroke name, from which
 * Find answers or reports the source line that asked.
 */
#include "tools/contentgen/StrokeTable.h"

StrokeTable StrokeTable::Load(const std::filesystem::path& path)
{
    StrokeTable table;
    for (const SourceLine& line : ReadSourceLines(path)) {
        if (line.words.size() != 3)
            line.Fail("expected: kit stroke identifier");
        const Kit& kit = FindKit(line, line.words[0]);
        const std::int32_t id = ParseInt(line, line.words[2]);
        if (id < kit.firstId || id > kit.lastId)
            line.Fail("identifier " + line.words[2] + " is not a stroke of the " + kit.name + " kit");
        // emplace leaves an existing entry alone and reports false, which exposes the repeated
        // name. The kit number in the key lets two kits use the same stroke name.
        if (!table.m_ids.emplace(std::make_pair(kit.number, line.words[1]), id).second)
            line.Fail("stroke \"" + line.words[1] + "\" is named twice");
    }
    return table;
}

std::int32_t StrokeTable::Find(const Kit& kit, const std::string& stroke, const SourceLine& line) const
{
    const auto found = m_ids.find({kit.number, stroke});
    if (found == m_ids.end())
        line.Fail("the " + std::string(kit.name) + " kit has no stroke \"" + stroke + "\"");
    return found->second;
}

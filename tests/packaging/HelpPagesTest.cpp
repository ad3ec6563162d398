// The help pages as staged for the programs: well-formed, every link leading somewhere, every page
// reachable from the index, and no instrument or bundled taal left out.

#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/UserLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes, and so the offsets UnbalancedTag reports, as they are on disk. A
// file that cannot be opened gives an empty text rather than an error; such a page then fails the
// doctype check.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One staged page with its ids and links taken out once, so that the link tests need not search
// the text again.
struct Page {
    std::string text;
    std::set<std::string> ids;
    std::vector<std::string> links; // href and src values, as written
};

// The values of every `attribute`="..." in `html`, in order.
std::vector<std::string> AttributeValues(const std::string& html, const std::string& attribute)
{
    std::vector<std::string> values;
    // The space in front keeps data-id="x" from counting as an id. Only values in double quotes
    // directly after the equals sign are found.
    const std::string opening = " " + attribute + "=\"";
    for (auto at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1)) {
        const auto begin = at + opening.size();
        const auto end = html.find('"', begin);
        if (end == std::string::npos)
            break;
        values.push_back(html.substr(begin, end - begin));
    }
    return values;
}

// Every page of the staged help folder (VELORA_DATA_DIR is set by ctest), by file name.
std::map<std::string, Page> LoadPages()
{
    std::map<std::string, Page> pages;
    for (const auto& entry : fs::directory_iterator(HelpPagesDir())) {
        if (entry.path().extension() != ".html")
            continue;
        Page page;
        page.text = ReadFile(entry.path());
        for (std::string& id : AttributeValues(page.text, "id"))
            page.ids.insert(std::move(id));
        page.links = AttributeValues(page.text, "href");
        for (std::string& source : AttributeValues(page.text, "src"))
            page.links.push_back(std::move(source));
        // The bare file name is the key, because links between the pages are written that way and
        // are looked up unchanged.
        pages.emplace(entry.path().filename().string(), std::move(page));
    }
    return pages;
}

// The first unbalanced tag of `html`, or an empty text when every element that is opened is closed
// in order (void elements need no end tag).
std::string UnbalancedTag(const std::string& html)
{
    // These names never go on the stack of open elements, as no end tag would take them off again.
    static const std::set<std::string> kVoid = {"meta", "link", "br", "img", "hr", "input", "!DOCTYPE"};
    std::vector<std::string> open;
    for (auto at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const bool closing = html.compare(at + 1, 1, "/") == 0;
        const auto nameBegin = at + (closing ? 2 : 1);
        auto nameEnd = nameBegin;
        // The exclamation mark counts as part of a name so that the doctype line yields
        // "!DOCTYPE", which is in kVoid. Attributes are left out, since the name ends at the first
        // space.
        while (nameEnd < html.size() &&
               (std::isalnum(static_cast<unsigned char>(html[nameEnd])) != 0 || html[nameEnd] == '!'))
            ++nameEnd;
        const std::string name = html.substr(nameBegin, nameEnd - nameBegin);
        if (name.empty())
            return "a stray \"<\" at offset " + std::to_string(at);
        if (kVoid.count(name))
            continue;
        // Elements must close innermost first. For <b><i></b> the stack holds b, then i; </b>
        // meets i on top and is reported.
        if (!closing)
            open.push_back(name);
        else if (open.empty() || open.back() != name)
            return "</" + name + "> at offset " + std::to_string(at);
        else
            open.pop_back();
    }
    // With several elements left open, the innermost one is named.
    return open.empty() ? std::string() : "<" + open.back() + "> never closed";
}

// The pages are loaded once, before the first test, and the tests only read them, so their order
// does not matter.
class HelpPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pages = LoadPages(); }
    static std::map<std::string, Page> s_pages;
};
std::map<std::string, Page> HelpPages::s_pages;

TEST_F(HelpPages, TheIndexIsWhereHelpOpens)
{
    ASSERT_TRUE(fs::is_regular_file(HelpIndexPage())) << HelpIndexPage();
    EXPECT_EQ(fs::path(HelpIndexPage()).filename(), "index.html");
    EXPECT_GE(s_pages.size(), 10u);
}

TEST_F(HelpPages, EveryPageIsWellFormed)
{
    for (const auto& [name, page] : s_pages) {
        SCOPED_TRACE(name);
        EXPECT_EQ(page.text.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(page.text.find("<meta charset=\"utf-8\">"), std::string::npos);
        const auto title = page.text.find("<title>");
        ASSERT_NE(title, std::string::npos);
        // The opening tag is 7 characters long, so an empty title has its end tag at exactly title
        // + 7 and fails. A missing end tag gives npos, which passes here and is left to
        // UnbalancedTag.
        EXPECT_GT(page.text.find("</title>"), title + 7) << "an empty title";
        EXPECT_EQ(UnbalancedTag(page.text), "");
    }
}

// Links within the help lead to a page (and an anchor on it) or a file that is there; nothing points
// outside, so the pages work without a network and wherever they are installed.
TEST_F(HelpPages, EveryLinkLeadsToSomethingThere)
{
    for (const auto& [name, page] : s_pages) {
        for (const std::string& link : page.links) {
            SCOPED_TRACE(name + " -> " + link);
            // A colon would mean a scheme such as https: or mailto:, which leads outside the help.
            ASSERT_EQ(link.find(':'), std::string::npos) << "links stay within the help";
            const auto hash = link.find('#');
            const std::string file = hash == std::string::npos ? link : link.substr(0, hash);
            // A link such as "#top" names no file and means the page it stands on.
            const std::string target = file.empty() ? name : file;
            ASSERT_TRUE(fs::is_regular_file(HelpPagesDir() + target));
            if (hash != std::string::npos) {
                // Only loaded pages have known ids, so an anchor on another kind of file fails.
                // The assertion also keeps at() below from throwing.
                ASSERT_TRUE(s_pages.count(target));
                EXPECT_TRUE(s_pages.at(target).ids.count(link.substr(hash + 1)));
            }
        }
    }
}

TEST_F(HelpPages, EveryPageIsReachableFromTheIndex)
{
    std::set<std::string> reached = {"index.html"};
    std::vector<std::string> toVisit = {"index.html"};
    // Walks the links from the index, with toVisit holding pages found but not yet followed.
    while (!toVisit.empty()) {
        const std::string name = toVisit.back();
        toVisit.pop_back();
        for (const std::string& link : s_pages.at(name).links) {
            // Without a "#" find gives npos and substr keeps the whole link. An anchor on the same
            // page gives an empty name, which is no page and is skipped below.
            const std::string file = link.substr(0, link.find('#'));
            // The insertion succeeds only the first time a page is met, so pages that link to each
            // other are queued once and the walk ends. Images and style sheets are not in s_pages
            // and are passed over.
            if (s_pages.count(file) && reached.insert(file).second)
                toVisit.push_back(file);
        }
    }
    for (const auto& [name, page] : s_pages)
        EXPECT_TRUE(reached.count(name)) << name << " is not linked from the index or a page it links";
}

TEST_F(HelpPages, EveryInstrumentOfTheTableIsDescribed)
{
    const auto table = nlohmann::json::parse(ReadFile(BundledDataDir() + "instruments.json"));
    const std::string& page = s_pages.at("instruments.html").text;
    for (const auto& instrument : table.at("instruments")) {
        const std::string name = instrument.at("name");
        // The name must fill a table cell by itself; a mention in running text does not count.
        EXPECT_NE(page.find("<td>" + name + "</td>"), std::string::npos) << name;
    }
}

TEST_F(HelpPages, EveryBundledTaalIsListed)
{
    const fs::path library = fs::path(BundledPartsLibraryDir());
    const std::string& page = s_pages.at("taals.html").text;
    int taals = 0;
    for (const char* drum : {"Tabla", "Pakhawaj"}) {
        for (const auto& entry : fs::directory_iterator(library / drum)) {
            if (entry.path().extension() != ".tal")
                continue;
            ++taals;
            const std::string name = entry.path().stem().string();
            EXPECT_NE(page.find("<td>" + name + "</td>"), std::string::npos) << name;
        }
    }
    // Without this, library folders holding no taal files would let the test pass with nothing
    // compared.
    EXPECT_GT(taals, 0);
}

} // namespace

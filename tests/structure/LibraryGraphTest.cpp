// The program's libraries form a graph that must stay acyclic, and no source
// may include a header of a higher layer (platform < services < subsystems <
// add-in). A library's edges are its declared DEPENDS and the folders of the
// headers its sources include, so an include nobody declared is caught too.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(KELDOR_SOURCE_DIR) / "src";

// A file that cannot be opened reads as "", so it adds no library rather than stopping the walk.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Library {
    std::string name;
    std::vector<std::string> depends; // library names
};

struct Graph {
    std::map<std::string, Library> by_folder;            // folder under src/ -> library
    std::map<std::string, std::set<std::string>> edges;  // folder -> folders it uses
    // Each edge in edges needs an entry here, because the messages look it up with at(), which
    // throws when it is missing.
    std::map<std::pair<std::string, std::string>, std::string> reason; // edge -> a file that makes it
};

// The cast is needed because std::isalnum is undefined for a negative char.
bool is_name_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Finds the declarations by plain text search in each CMakeLists.txt, without running CMake. The
// result is keyed by folder, so when one file declares several libraries the last one stands for
// the folder.
std::map<std::string, Library> find_libraries()
{
    static const std::string declaration = "keldor_library(";
    std::map<std::string, Library> libraries;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        const std::string text = read_file(entry.path());
        for (auto at = text.find(declaration); at != std::string::npos; at = text.find(declaration, at + 1)) {
            auto name_end = at + declaration.size();
            while (name_end < text.size() && is_name_character(text[name_end]))
                ++name_end;
            Library library { text.substr(at + declaration.size(), name_end - at - declaration.size()), {} };
            // The declaration's arguments end at the first ')'. Without one, the count passes the
            // end of the text and substr stops there.
            const std::string body = text.substr(name_end, text.find(')', name_end) - name_end);
            const auto depends = body.find("DEPENDS");
            if (depends != std::string::npos) {
                // Skips the 7 characters of DEPENDS itself. Each later word with the keldor_
                // prefix is taken as a dependency, so other words and outside libraries drop out.
                std::istringstream words(body.substr(depends + 7));
                for (std::string word; words >> word;)
                    if (word.starts_with("keldor_"))
                        library.depends.push_back(word);
            }
            // The key is relative to src/ with forward slashes, the form owner_of gets by cutting
            // a path.
            libraries[fs::relative(entry.path().parent_path(), kSourceRoot).generic_string()] = library;
        }
    }
    return libraries;
}

// The header a line includes with quotes, or "" for any other line.
std::string quoted_include(const std::string& line)
{
    auto at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    // Spaces may stand between the '#' and the directive's name, so the name is searched for
    // separately.
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    const auto open = line.find('"', at + 7);
    // A missing opening quote is passed on as npos, so one test of close covers both quotes. For
    // #include "a/b.h", open is 9 and close is 15, which gives the 5 characters from 10.
    const auto close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The library folder a file under src/ belongs to: its nearest folder that
// declares a library.
std::string owner_of(const std::map<std::string, Library>& libraries, std::string path)
{
    // Each turn cuts the last part off, the file name first: "platform/dao/x/File.h" tries
    // "platform/dao/x", then "platform/dao". A path without a slash has no owner, so an include by
    // bare file name adds no edge.
    for (auto slash = path.rfind('/'); slash != std::string::npos; slash = path.rfind('/')) {
        path.resize(slash);
        if (libraries.contains(path))
            return path;
    }
    return {};
}

// Adds the declared edges first and the included ones after. As try_emplace keeps the first
// reason, an edge found both ways is reported as DEPENDS, and an include is named only where
// nothing declared it.
Graph build_graph()
{
    Graph graph;
    graph.by_folder = find_libraries();
    // DEPENDS gives library names while the graph is keyed by folder, so this map translates. A
    // name that no folder declares is passed over.
    std::map<std::string, std::string> folder_of_name;
    for (const auto& [folder, library] : graph.by_folder)
        folder_of_name[library.name] = folder;
    for (const auto& [folder, library] : graph.by_folder)
        for (const std::string& dependency : library.depends)
            if (folder_of_name.contains(dependency)) {
                graph.edges[folder].insert(folder_of_name[dependency]);
                graph.reason.try_emplace({ folder, folder_of_name[dependency] }, "DEPENDS " + dependency);
            }

    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string file = fs::relative(entry.path(), kSourceRoot).generic_string();
        const std::string from = owner_of(graph.by_folder, file);
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::string header = quoted_include(line);
            if (header.empty())
                continue;
            // The header's path is taken as relative to src/, as written between the quotes.
            const std::string to = owner_of(graph.by_folder, header);
            if (from.empty() || to.empty() || to == from)
                continue;
            graph.edges[from].insert(to);
            graph.reason.try_emplace({ from, to }, file + " includes " + header);
        }
    }
    return graph;
}

// A higher number may use a lower one or its equal. The slash in each prefix keeps a folder that
// merely begins with the same letters out of the layer.
int layer_of(const std::string& folder)
{
    if (folder.starts_with("platform/"))
        return 0;
    if (folder == "services" || folder.starts_with("services/"))
        return 1;
    if (folder == "addin" || folder.starts_with("addin/"))
        return 3;
    // Whatever matches no rule above counts as a subsystem, so a new top-level folder lands here.
    return 2;
}

// Depth-first search; on finding an edge back into the current path, returns
// that cycle as "a -> b -> ... -> a" with the file that makes each step.
std::string find_cycle(const Graph& graph)
{
    // A folder without a mark is not visited yet, Open means it is on the current path, and Done
    // means that everything reachable from it was searched without finding a cycle.
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::string cycle;
    // A std::function rather than auto, so that the lambda can call itself by name. It returns
    // true once a cycle is written, and the path is then left as it stands because the search
    // ends.
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::Open;
        path.push_back(folder);
        if (const auto edges = graph.edges.find(folder); edges != graph.edges.end())
            for (const std::string& next : edges->second) {
                const auto mark = marks.find(next);
                if (mark != marks.end() && mark->second == Mark::Open) {
                    // The cycle starts where next stands on the path; the folders before it only
                    // led there. With path d, a, b and an edge from b to a, the steps are a -> b
                    // and b -> a.
                    auto step = std::find(path.begin(), path.end(), next);
                    for (; step != path.end(); ++step) {
                        const std::string& to = (step + 1 == path.end()) ? next : *(step + 1);
                        cycle += *step + " -> " + to + "   (" + graph.reason.at({ *step, to }) + ")\n";
                    }
                    return true;
                }
                if (mark == marks.end() && visit(next))
                    return true;
            }
        // Only an Open folder closes a cycle, so a folder reached by two separate routes is not
        // mistaken for one.
        marks[folder] = Mark::Done;
        path.pop_back();
        return false;
    };
    // One start may not reach every folder, so each unmarked one is tried in turn, up to the first
    // cycle.
    for (const auto& [folder, library] : graph.by_folder)
        if (!marks.contains(folder) && visit(folder))
            break;
    return cycle;
}

TEST(LibraryGraphTest, FindsTheProgramsLibraries)
{
    const Graph graph = build_graph();
    // A guard against a check that passes because it read nothing.
    EXPECT_GT(graph.by_folder.size(), 20u);
    EXPECT_TRUE(graph.by_folder.contains("platform/dao"));
    EXPECT_TRUE(graph.by_folder.contains("lookups"));
    // at() throws when lookups has no edges at all, which fails the test too.
    EXPECT_TRUE(graph.edges.at("lookups").contains("platform/dao"));
}

TEST(LibraryGraphTest, HasNoCycle)
{
    // Comparing with "" rather than testing a flag makes a failure print the steps of the cycle
    // and their reasons.
    EXPECT_EQ(find_cycle(build_graph()), "");
}

TEST(LibraryGraphTest, NoLibraryUsesAHigherLayer)
{
    const Graph graph = build_graph();
    // Gathers each offending edge before the check, so one run shows them all.
    std::string upward;
    for (const auto& [from, targets] : graph.edges)
        for (const std::string& to : targets)
            if (layer_of(to) > layer_of(from))
                upward += from + " -> " + to + "   (" + graph.reason.at({ from, to }) + ")\n";
    EXPECT_EQ(upward, "");
}

TEST(LibraryGraphTest, ReadsQuotedIncludesOnly)
{
    EXPECT_EQ(quoted_include("#include \"lookups/Fillers.h\""), "lookups/Fillers.h");
    EXPECT_EQ(quoted_include("  #  include \"a/b.h\"  // why"), "a/b.h");
    EXPECT_EQ(quoted_include("#include <vector>"), "");
    // Turned down at the first character, which is '/' and not '#'.
    EXPECT_EQ(quoted_include("// #include \"old/Gone.h\""), "");
    EXPECT_EQ(quoted_include("#define INCLUDE \"x.h\""), "");
}

TEST(LibraryGraphTest, TheCycleSearchFindsACycle)
{
    Graph graph;
    graph.by_folder = { { "a", { "keldor_a", {} } }, { "b", { "keldor_b", {} } }, { "c", { "keldor_c", {} } } };
    graph.edges = { { "a", { "b" } }, { "b", { "c" } }, { "c", { "a" } } };
    graph.reason = { { { "a", "b" }, "x" }, { { "b", "c" }, "y" }, { { "c", "a" }, "z" } };
    // The search starts at a, the first key in the map's order, so the text is predictable.
    EXPECT_EQ(find_cycle(graph), "a -> b   (x)\nb -> c   (y)\nc -> a   (z)\n");
    graph.edges["c"].clear();
    EXPECT_EQ(find_cycle(graph), "");
}

}

// The program's libraries form a graph that must stay acyclic, and no source
// may include a header of a higher layer (platform < services < subsystems <
// add-in). A library's edges are its declared DEPENDS and the folders of the
// headers its sources include, so an include nobody declared is caught too.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(KELDOR_SOURCE_DIR) / "src";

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
    std::map<std::pair<std::string, std::string>, std::string> reason; // edge -> a file that makes it
};

std::map<std::string, Library> find_libraries()
{
    static const std::regex declaration(R"(keldor_library\((\w+)([^)]*)\))");
    std::map<std::string, Library> libraries;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        const std::string text = read_file(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
            Library library { (*m)[1], {} };
            const std::string body = (*m)[2];
            const auto at = body.find("DEPENDS");
            if (at != std::string::npos) {
                std::istringstream words(body.substr(at + 7));
                for (std::string word; words >> word;)
                    if (word.starts_with("keldor_"))
                        library.depends.push_back(word);
            }
            libraries[fs::relative(entry.path().parent_path(), kSourceRoot).generic_string()] = library;
        }
    }
    return libraries;
}

// The library folder a file under src/ belongs to: its nearest folder that
// declares a library.
std::string owner_of(const std::map<std::string, Library>& libraries, std::string path)
{
    for (auto slash = path.rfind('/'); slash != std::string::npos; slash = path.rfind('/')) {
        path.resize(slash);
        if (libraries.contains(path))
            return path;
    }
    return {};
}

Graph build_graph()
{
    Graph graph;
    graph.by_folder = find_libraries();
    std::map<std::string, std::string> folder_of_name;
    for (const auto& [folder, library] : graph.by_folder)
        folder_of_name[library.name] = folder;
    for (const auto& [folder, library] : graph.by_folder)
        for (const std::string& dependency : library.depends)
            if (folder_of_name.contains(dependency)) {
                graph.edges[folder].insert(folder_of_name[dependency]);
                graph.reason.try_emplace({ folder, folder_of_name[dependency] }, "DEPENDS " + dependency);
            }

    static const std::regex include(R"(^\s*#\s*include\s+\"([^\"]+)\")");
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string file = fs::relative(entry.path(), kSourceRoot).generic_string();
        const std::string from = owner_of(graph.by_folder, file);
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string to = owner_of(graph.by_folder, m[1]);
            if (from.empty() || to.empty() || to == from)
                continue;
            graph.edges[from].insert(to);
            graph.reason.try_emplace({ from, to }, file + " includes " + m[1].str());
        }
    }
    return graph;
}

int layer_of(const std::string& folder)
{
    if (folder.starts_with("platform/"))
        return 0;
    if (folder == "services" || folder.starts_with("services/"))
        return 1;
    if (folder == "addin" || folder.starts_with("addin/"))
        return 3;
    return 2;
}

// Depth-first search; on finding an edge back into the current path, returns
// that cycle as "a -> b -> ... -> a" with the file that makes each step.
std::string find_cycle(const Graph& graph)
{
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::Open;
        path.push_back(folder);
        if (const auto edges = graph.edges.find(folder); edges != graph.edges.end())
            for (const std::string& next : edges->second) {
                const auto mark = marks.find(next);
                if (mark != marks.end() && mark->second == Mark::Open) {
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
        marks[folder] = Mark::Done;
        path.pop_back();
        return false;
    };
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
    EXPECT_TRUE(graph.edges.at("lookups").contains("platform/dao"));
}

TEST(LibraryGraphTest, HasNoCycle)
{
    EXPECT_EQ(find_cycle(build_graph()), "");
}

TEST(LibraryGraphTest, NoLibraryUsesAHigherLayer)
{
    const Graph graph = build_graph();
    std::string upward;
    for (const auto& [from, targets] : graph.edges)
        for (const std::string& to : targets)
            if (layer_of(to) > layer_of(from))
                upward += from + " -> " + to + "   (" + graph.reason.at({ from, to }) + ")\n";
    EXPECT_EQ(upward, "");
}

TEST(LibraryGraphTest, TheCycleSearchFindsACycle)
{
    Graph graph;
    graph.by_folder = { { "a", { "keldor_a", {} } }, { "b", { "keldor_b", {} } }, { "c", { "keldor_c", {} } } };
    graph.edges = { { "a", { "b" } }, { "b", { "c" } }, { "c", { "a" } } };
    graph.reason = { { { "a", "b" }, "x" }, { { "b", "c" }, "y" }, { { "c", "a" }, "z" } };
    EXPECT_EQ(find_cycle(graph), "a -> b   (x)\nb -> c   (y)\nc -> a   (z)\n");
    graph.edges["c"].clear();
    EXPECT_EQ(find_cycle(graph), "");
}

}

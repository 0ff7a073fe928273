#include "listing/hierarchy/HierarchyTree.h"

#include "listing/DeletedItems.h"
#include "listing/ItemTree.h"
#include "listing/hierarchy/HierarchyCommands.h"
#include "listing/hierarchy/KeptTreeView.h"
#include "listing/hierarchy/RunningBuild.h"
#include "listing/hierarchy/TreeRows.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TextOrder.h"
#include "platform/forms/BusyPainting.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ListOrderSort.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/win/Registry.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/TableChanges.h"
#include "services/windows/WorkProgress.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace listing {

namespace {

using vb::skip_on_error;

using Item = TreeItem;

std::string items_read(long items) { return "Items read: " + std::to_string(items); }
std::string items_expanded(long items) { return "Items expanded: " + std::to_string(items); }
std::string items_collapsed(long items) { return "Items collapsed: " + std::to_string(items); }
std::string items_counted(long items) { return "Items counted: " + std::to_string(items); }


// One key per item and root: the root number comes first and ends at the
// first colon, so no two pairs can give the same key.
std::string node_key(const std::string& id, int root)
{
    return std::to_string(root) + ":" + id;
}

// Every row read is told to `row_read`, if given: reading the whole
// register, or a wide item's children, takes long enough to be shown.
std::vector<Item> read_items(dao::Database& db, const std::string& sql, const dao::Params& params,
    const std::function<void()>& row_read = {})
{
    auto rs = db.OpenRecordset(sql, params);
    std::vector<Item> items;
    const dao::Field id = rs.Fields(0L);
    const dao::Field desc = rs.Fields(1L);
    for (; !rs.Eof(); rs.MoveNext()) {
        items.push_back(TreeItemOf(id.Value(), desc.Value()));
        if (row_read)
            row_read();
    }
    rs.Close();
    return items;
}

// The text of a stored value less its blanks at either end; Null reads as "".
std::string_view stored_trimmed(const vb::Variant& value, std::string& converted)
{
    std::string_view text = value.is_string() ? std::string_view(value.text())
                                              : std::string_view(converted = vb::text_of(value));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An item's combo entry: its text (TreeItem::text) trimmed once more as a whole,
// so that an item without a description ends in the colon. Made with one
// copy of the texts: the combo holds every stored item.
std::string combo_entry(const vb::Variant& id, const vb::Variant& desc)
{
    std::string idText;
    std::string descText;
    const std::string_view idPart = stored_trimmed(id, idText);
    const std::string_view descPart = stored_trimmed(desc, descText);
    std::string entry;
    entry.reserve(idPart.size() + 2 + descPart.size());
    entry.append(idPart).append(descPart.empty() ? ":" : ": ").append(descPart);
    return vb::UCase(entry);
}

// Every stored item's combo entry, taken as the engine reads the rows, in
// the order the file stores them, and kept nowhere else: a large register
// holds hundreds of thousands. Read through the identifiers' index, a
// register larger than the engine's page cache would read each page of its
// file many times over. Each row read is counted, which may stop the read
// (WorkStopped).
class ComboEntries : public dao::RowReader {
public:
    ComboEntries(services::WorkCount& read, std::size_t expected)
        : m_read(read)
    {
        entries.reserve(expected);
    }

    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        entries.push_back(combo_entry(row.value(0), row.value(1)));
        m_read.add();
    }

    std::vector<std::string> entries;

private:
    services::WorkCount& m_read;
};

// Read in the one view of the file that `db` holds. Counted first, so that
// the entries are placed once: memory that a growing list would take anew
// at each doubling costs the opening of a large register more than reading
// it.
std::vector<std::string> stored_combo_entries(dao::Database& db, services::WorkCount& read)
{
    auto count = db.OpenRecordset("Select count(*) from Equip");
    const long rows = count.Eof() ? 0 : vb::CLng(count.Fields(0L).Value());
    count.Close();
    ComboEntries stored(read, static_cast<std::size_t>(std::max(rows, 0L)));
    db.ReadRows("Select e_ID, e_Desc from Equip", stored);
    return std::move(stored.entries);
}

// A report whose code is followed by its own punctuation in the log line and
// the title.
void report_retrieval_failure(const std::string& logLine, const std::string& title)
{
    vb::FailureReportSink* sink = vb::failure_report_sink();
    if (!sink)
        return;
    vb::WriteLastErrorDetail();
    sink->write_log(logLine);
    sink->critical_box("Could not retrieve data from database.\r\n(" + vb::retry_state().gLastError + ")", title);
}

// The answer to an item that would stand twice under one root: true to go
// on without the rest of the parent's children, false to end the build.
bool go_on_after_cycle(const std::string& parentId, int root)
{
    const int answer = forms::MsgBox("Relationship failure has been detected.\r\n[Item #" + parentId
            + " / Parent #" + parentId + std::to_string(root)
            + "]\r\n\r\nYou need to eliminate a recursive relationship on this item.",
        forms::vbOKCancel | forms::vbCritical | forms::vbDefaultButton1, "Recursive Failure");
    if (answer != forms::vbCancel)
        return true;
    forms::MsgBox("Populating the hierarchy has been aborted.", forms::vbOKOnly | forms::vbExclamation, "Abort");
    return false;
}

// One item's children still to be added under its node.
struct Level {
    std::string parentId;
    forms::Node* parentNode;
    std::vector<Item> children;
    std::size_t next = 0;
};

Level children_of(dao::Database& db, const std::string& parentId, forms::Node& parentNode, RunningBuild& running)
{
    return { parentId, &parentNode,
        read_items(db, "Select e_ID, e_Desc from Equip where ParentItem = ?", { parentId },
            [&running] { running.row_read(); }) };
}

// Adds the descendants of a root's item below its node, depth first. Kept
// on a stack of its own, so a chain thousands of levels deep costs memory,
// not the call stack. Only a node that is already under this root (a cycle
// of parent links) is answered here; any other failure ends the attempt.
// False when the build ends here: the user ended it, or it is to stop.
bool AddChildNodes(dao::Database& db, forms::TreeView& tree, const std::string& parentId, int root,
    forms::Node& parentNode, RunningBuild& running)
{
    std::vector<Level> path;
    path.push_back(children_of(db, parentId, parentNode, running));
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next == level.children.size()) {
            path.pop_back();
            continue;
        }
        const Item child = level.children[level.next++];
        const std::string levelParent = level.parentId;
        forms::Node* node = nullptr;
        try {
            node = &tree.add(*level.parentNode, forms::tvwChild, node_key(child.id, root), child.text(), "CHILD");
            node->set_tag(ItemNodeTag(child.id));
        } catch (const vb::Error& error) {
            if (error.number() != forms::kKeyNotUnique)
                throw;
            // The question waits with the file's view let go, so that it
            // holds nothing another program waits for; the build reads on
            // from the file as it is after the answer.
            db.CommitTrans();
            const bool go_on = go_on_after_cycle(levelParent, root);
            db.BeginReadTrans();
            if (!go_on)
                return false;
            path.pop_back();
            continue;
        }
        if (!running.node_placed())
            return false;
        path.push_back(children_of(db, child.id, *node, running));
    }
    return true;
}

bool expansion_stored()
{
    win::ReadRegistryValue("Software\\" + std::string(win::kConsoleKey), "KD_HierExp");
    return win::RegistryNumber(win::registry().gRegistryValue) != 0;
}

// Each parent's text ends in its count of children. Under a build's notice
// (a complete hierarchy takes seconds to count) the count is told to the
// notice, which lets the window answer: a close, or another build asked
// for, ends the counting where it stands.
void append_child_counts(frmHierarchy& w, RunningBuild* running = nullptr)
{
    services::WorkCount counted(running ? &running->progress() : nullptr);
    if (running)
        running->progress().set_count_text(items_counted);
    for (int i = 1; i <= w.TV1.count(); ++i) {
        if (running && running->stopping())
            return;
        forms::Node& node = w.TV1.node(i);
        if (node.children() > 0)
            node.set_text(node.text() + " (" + std::to_string(node.children()) + ")");
        counted.add();
    }
}

// Who shows the tree once its nodes are set. Expand all on its own shows
// it at once. A build's expansion leaves it hidden until the build has
// written its counts: the view takes in the rows of a large expanded tree
// once, and a tree in sight would be taken in anew at every count written.
enum class ShownBy { ExpandAll, Build };

void set_every_node(
    bool expanded, services::WorkProgress& progress, const std::function<bool()>& stopping, ShownBy shownBy);

// What the tree has taken in of the stored items: where the items' journal
// stood when its build first read the file. Whatever changed after that is
// among what the journal names since; an attempt that reads nothing leaves
// no position, and the next lookup reads every item.
services::TableWatch& tree_items_seen()
{
    static services::TableWatch watch("Equip");
    return watch;
}

// The tree the window shows, as its last build made it: what a build to
// take in other copies' changes builds again, and whether that build
// placed every node (it was not stopped).
struct Built {
    BuildKind kind = BuildKind::None;
    bool whole = false;
};

Built& last_build()
{
    static Built built;
    return built;
}

// One attempt of a build over the given roots. The reads share one view of
// the file: one query for every node added, each of them would otherwise
// take the file's locks anew.
void build(frmHierarchy& w, RunningBuild& running, vb::Attempt& attempt, const std::string& sql,
    const dao::Params& params)
{
    // The busy word first: letting go of a large tree the build replaces
    // takes seconds.
    running.begin();
    last_build() = { running.kind(), false };
    tree_items_seen().forget();
    w.TV1.set_visible(false);
    w.TV1.clear();
    auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Snapshot);
    const services::TableChanges position = tree_items_seen().since_seen(db);
    const std::vector<Item> roots = read_items(db, sql, params);
    tree_items_seen().seen(position);
    running.set_roots(roots.size());
    int root = 0;
    for (const Item& item : roots) {
        ++root;
        running.root_placed();
        forms::Node& node = w.TV1.add(node_key(item.id, root), item.text(), "PARENT");
        node.set_tag(ItemNodeTag(item.id));
        if (!running.node_placed() || !AddChildNodes(db, w.TV1, item.id, root, node, running))
            break;
    }
    db.Close();
    if (running.stopping())
        return; // closed, or another build takes over
    running.hide_progress();
    if (expansion_stored())
        set_every_node(true, running.progress(), [&running] { return running.stopping(); }, ShownBy::Build);
    if (running.stopping())
        return;
    append_child_counts(w, &running);
    if (running.stopping())
        return;
    running.hide_progress();
    w.TV1.set_visible(true);
    skip_on_error([&] { ShowSelectedPlace(w.TV1); });
    last_build().whole = true;
}

// A build the user stopped shows the nodes placed so far, with their
// counts, as one ended at a recursive relationship does; an expansion it
// had begun stays as far as it got.
void show_stopped_build(frmHierarchy& w, RunningBuild& running)
{
    running.hide_progress();
    skip_on_error([&] { append_child_counts(w); });
    skip_on_error([&] { w.TV1.set_visible(true); });
    skip_on_error([&] { ShowSelectedPlace(w.TV1); });
}

// The nodes set so far stay as they are when the user stops; the tree
// shows again, and the state is not stored. Closing the window, or what
// else `stopping` names, ends the work where it stands.
void set_every_node(
    bool expanded, services::WorkProgress& progress, const std::function<bool()>& stopping, ShownBy shownBy)
{
    auto& w = forms::instance<frmHierarchy>();
    if (vb::Trim(w.Combo1.text()).empty())
        return; // no item chosen
    ShowHierarchyBusy();
    skip_on_error([&] { w.TV1.set_visible(false); });
    skip_on_error([] { forms::DoEvents(); });
    progress.set_count_text(expanded ? items_expanded : items_collapsed);
    services::WorkCount nodes(&progress);
    try {
        for (int i = 1; i <= w.TV1.count() && !stopping(); ++i) {
            skip_on_error([&] { w.TV1.node(i).set_expanded(expanded); });
            nodes.add();
        }
    } catch (const services::WorkStopped&) {
        if (shownBy == ShownBy::ExpandAll) {
            skip_on_error([&] { w.TV1.set_visible(true); });
            skip_on_error([&] { ShowSelectedPlace(w.TV1); });
            EndHierarchyBusy();
        }
        throw;
    }
    if (stopping())
        return;
    if (shownBy == ShownBy::ExpandAll) {
        skip_on_error([&] { w.TV1.set_visible(true); });
        skip_on_error([&] { ShowSelectedPlace(w.TV1); });
    }
    skip_on_error([&] {
        auto& request = win::registry();
        request.gRegKeyName = std::string(win::kConsoleKey);
        request.gRegValueName = "KD_HierExp";
        request.gRegValueText = expanded ? "1" : "0";
        win::SaveRegistrySetting();
    });
    if (shownBy == ShownBy::ExpandAll)
        EndHierarchyBusy();
}

// Expand all or collapse all on their own, under a notice of their own.
void set_every_node(bool expanded)
{
    try {
        services::WorkProgress progress(hierarchy_design::kBusyCaption, items_expanded, services::Stoppable::Yes);
        auto& w = forms::instance<frmHierarchy>();
        progress.end_with(w);
        set_every_node(expanded, progress, [&w] { return !w.loaded(); }, ShownBy::ExpandAll);
    } catch (const services::WorkStopped&) {
        // Stopped by the user: the tree shows as far as it got.
    }
}

const vb::FailureReport kSilent { "", "", "", vb::ReportKind::Silent };

// The progress of the window's opening while it chooses the listing's item,
// which the build of that item's tree shows: filling the combo and building
// the tree are one wait for the user, and the notice comes a second after
// it began, however the second is shared between them.
services::WorkProgress* g_opening_step = nullptr;

}

bool LoadHierarchyItems()
{
    auto& w = forms::instance<frmHierarchy>();
    bool filled = false;
    std::optional<services::WorkProgress> progress;
    try {
        progress.emplace(hierarchy_design::kBusyCaption, items_read, services::Stoppable::Yes);
        progress->end_with(w);
        filled = vb::RetryLoop(kSilent, [&](vb::Attempt& attempt) {
            w.Combo1.clear();
            auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Snapshot);
            progress->set_count_text(items_read);
            services::WorkCount read(&*progress);
            std::vector<std::string> entries = stored_combo_entries(db, read);
            db.Close();
            // In the list's own order first, so that the combo takes them as
            // they stand. Entries equal in that order are equal texts: their
            // order among themselves shows nowhere. The sort counts nothing
            // a user would recognise: the notice stands at the items read.
            const forms::KeepWindowsPainted painted([&] { progress->advance(read.count()); });
            forms::sort_into_list_order(
                entries, [](const std::string& entry) -> std::string_view { return entry; },
                [](const std::string&, const std::string&) { return false; });
            w.Combo1.add_items(std::move(entries));
        });
    } catch (const services::WorkStopped&) {
        return true; // the window opens with nothing listed, nothing chosen
    }
    if (!filled) {
        progress.reset();
        report_retrieval_failure("ERROR: KD162: Retrieval Error", "KD162: Retrieval Error");
        return true;
    }
    const std::string current = vb::UCase(vb::Trim(mainwindow::main_window().List1.text()));
    if (current.empty())
        return true;
    // The combo holds every stored item: the listing's item has no entry
    // there once another copy deleted it.
    const std::string id = vb::Trim(current.substr(0, current.find(':')));
    if (RowsOfItem(w.Combo1, id).empty()) {
        progress.reset();
        services::LetGoOfDeletedItem(id);
        return false;
    }
    g_opening_step = &*progress;
    skip_on_error([&] { w.Combo1.set_text(current, forms::FireEvents::Yes); });
    g_opening_step = nullptr;
    return true;
}

namespace {

// The identifier of the item whose tree was asked for, when the build found
// no such item: another copy deleted it since the combo was filled.
std::optional<std::string> run_one_build(frmHierarchy& w, RunningBuild& running)
{
    if (running.kind() == BuildKind::Complete) {
        const bool built = vb::RetryLoop(kSilent, [&](vb::Attempt& attempt) {
            build(w, running, attempt, "Select e_ID as Item, e_Desc from Equip order by e_ID asc", {});
        });
        if (!built)
            report_retrieval_failure("ERROR: KD335 : Retrieval Error", "KD335 : Retrieval Error");
        return std::nullopt;
    }
    const std::string text = w.Combo1.text();
    const std::string id = text.substr(0, text.find(':'));
    const bool built = vb::RetryLoop(kSilent, [&](vb::Attempt& attempt) {
        build(w, running, attempt, "Select e_ID as Item, e_Desc from Equip where e_ID = ? order by e_ID asc", { id });
    });
    if (!built)
        report_retrieval_failure("ERROR: KD149 : Retrieval Error", "KD149: Retrieval Error");
    if (built && running.roots() == 0 && !running.stopping())
        return id;
    return std::nullopt;
}

// Runs the build asked for, or, while one runs in the window, hands it the
// wish; a build that stopped for another runs that one next.
void build_tree(BuildKind kind)
{
    auto& w = forms::instance<frmHierarchy>();
    if (RunningBuild* running = RunningBuild::of(w)) {
        running->request(kind);
        return;
    }
    while (kind != BuildKind::None) {
        std::optional<std::string> gone;
        {
            RunningBuild running(w, kind, std::exchange(g_opening_step, nullptr));
            try {
                gone = run_one_build(w, running);
            } catch (const services::WorkStopped&) {
                show_stopped_build(w, running);
            }
            kind = running.window_closed() ? BuildKind::None : running.requested();
        }
        // Said once the build has ended, its notice gone.
        if (gone)
            services::LetGoOfDeletedItem(*gone);
    }
}

}

void ShowHierarchyBusy()
{
    auto& w = forms::instance<frmHierarchy>();
    skip_on_error([&] { w.Label3.set_caption(hierarchy_design::kBusyCaption); });
    for (forms::Control* busy : std::initializer_list<forms::Control*> { &w.Picture4, &w.Label3 }) {
        skip_on_error([&] { busy->set_visible(true); });
        skip_on_error([&] { busy->refresh(); });
    }
}

void EndHierarchyBusy()
{
    if (!forms::is_loaded<frmHierarchy>())
        return;
    auto& w = forms::instance<frmHierarchy>();
    skip_on_error([&] { w.Picture4.set_visible(false); });
    skip_on_error([&] { w.Label3.set_visible(false); });
    skip_on_error([&] { w.Label3.set_caption(hierarchy_design::kBusyCaption); });
}

namespace {

// What other copies changed that the tree shows otherwise now, as the
// lookup read it: the rows standing otherwise, or, where the journal
// cannot tell, anything (the tree is built anew).
struct TreeChanges {
    bool anything = false;
    std::vector<TreeRow> rows;
};

// A node's key begins with the number of its root.
int root_number(const forms::Node& node) { return std::atoi(node.key().c_str()); }

// Each node below `top`, and `top`, ends its text in its count of children.
void count_children_below(forms::Node& top)
{
    std::vector<forms::Node*> stack { &top };
    while (!stack.empty()) {
        forms::Node& node = *stack.back();
        stack.pop_back();
        if (node.children() > 0)
            node.set_text(node.text() + " (" + std::to_string(node.children()) + ")");
        for (forms::Node* child : node.child_nodes())
            stack.push_back(child);
    }
}

void expand_below(forms::Node& top)
{
    std::vector<forms::Node*> stack { &top };
    while (!stack.empty()) {
        forms::Node& node = *stack.back();
        stack.pop_back();
        skip_on_error([&] { node.set_expanded(true); });
        for (forms::Node* child : node.child_nodes())
            stack.push_back(child);
    }
}

// The root's branch as a build makes it now: its children read again, each
// followed by its own descendants, with their counts; the root's text as
// stored now where its item changed (`texts`, by tag). False when the
// placing stopped (the window closed, or another build asked for).
bool branch_anew(dao::Database& db, forms::TreeView& tree, forms::Node& root,
    const std::unordered_map<std::string, std::string>& texts, RunningBuild& running)
{
    const auto text = texts.find(root.tag());
    const std::string entry = text != texts.end() ? text->second : NodeEntryText(root.text(), root.children());
    tree.remove(std::vector<forms::Node*>(root.child_nodes().begin(), root.child_nodes().end()));
    root.set_text(entry);
    if (!AddChildNodes(db, tree, root.tag(), root_number(root), root, running))
        return false;
    count_children_below(root);
    if (expansion_stored())
        expand_below(root);
    return true;
}

// A root of its own for an item the complete hierarchy lacks, in the roots'
// order (the identifiers' order), with its branch.
bool root_anew(dao::Database& db, forms::TreeView& tree, const TreeItem& item, RunningBuild& running)
{
    int number = 0;
    forms::Node* after = nullptr;
    for (forms::Node* root : tree.roots()) {
        number = std::max(number, root_number(*root));
        if (!after && dao::text_order_compare(root->tag(), item.id) > 0)
            after = root;
    }
    const std::string key = node_key(item.id, number + 1);
    forms::Node& node = after ? tree.add(*after, forms::tvwPrevious, key, item.text(), "PARENT")
                              : tree.add(key, item.text(), "PARENT");
    node.set_tag(ItemNodeTag(item.id));
    if (!AddChildNodes(db, tree, item.id, number + 1, node, running))
        return false;
    count_children_below(node);
    if (expansion_stored())
        expand_below(node);
    return true;
}

// The tree takes the rows in where they stand otherwise: the branch of each
// root under which one of them stands, or is to stand under its parent, is
// placed anew, and an item the complete hierarchy lacks becomes a root. The
// rest of the tree, and what the user opened and chose, stays. False when
// the placing stopped or the read failed (reported, KD149).
bool take_in_rows(frmHierarchy& w, const std::vector<TreeRow>& rows)
{
    forms::TreeView& tree = w.TV1;
    const bool complete = last_build().kind == BuildKind::Complete;
    std::unordered_map<std::string, std::string> texts; // by tag
    std::vector<forms::Node*> roots;
    std::vector<TreeItem> newRoots;
    const auto branch_of = [&](const std::string& tag) {
        for (forms::Node* node : tree.tagged(tag))
            if (std::find(roots.begin(), roots.end(), node->root()) == roots.end())
                roots.push_back(node->root());
    };
    for (const TreeRow& row : rows) {
        const std::string tag = ItemNodeTag(row.item.id);
        texts[tag] = row.item.text();
        const std::vector<forms::Node*> nodes = tree.tagged(tag);
        if (complete && std::none_of(nodes.begin(), nodes.end(), [](forms::Node* node) { return !node->parent(); }))
            newRoots.push_back(row.item);
        branch_of(tag);
        if (!row.parentTag.empty())
            branch_of(row.parentTag);
    }
    const KeptTreeView kept(tree, roots);
    bool placed = true;
    std::optional<BuildKind> asked;
    {
        RunningBuild running(w, last_build().kind);
        const bool read = vb::RetryLoop(kSilent, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
            auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Snapshot);
            for (forms::Node* root : roots)
                placed = placed && branch_anew(db, tree, *root, texts, running);
            for (const TreeItem& item : newRoots)
                placed = placed && root_anew(db, tree, item, running);
            db.Close();
        });
        if (!read)
            report_retrieval_failure("ERROR: KD149 : Retrieval Error", "KD149: Retrieval Error");
        placed = placed && read;
        if (running.requested() != BuildKind::None && !running.window_closed())
            asked = running.requested();
    }
    if (asked)
        build_tree(*asked);
    if (!placed || !forms::is_loaded<frmHierarchy>())
        return false;
    kept.restore(tree);
    return true;
}

}

services::ItemIdLookup TakeInTreeChanges()
{
    frmHierarchy& w = forms::instance<frmHierarchy>();
    const forms::TreeView& tree = w.TV1;
    const bool complete = last_build().kind == BuildKind::Complete;
    TreeChanges changed;
    const services::ItemIdLookup found = services::LookUpChangedOrLetGo(
        tree_items_seen(), [&tree](const std::string& id) { return !tree.tagged(ItemNodeTag(id)).empty(); },
        [&tree] { return tree.tags(); },
        [&](dao::Database& db, const services::TableChanges& changes) {
            changed.anything = changes.kind == services::TableChanges::Kind::All;
            changed.rows = changes.kind == services::TableChanges::Kind::Rows
                ? RowsStandingOtherwise(db, tree, changes.keys, complete)
                : std::vector<TreeRow> {};
        });
    if (found == services::ItemIdLookup::Failed || tree.count() == 0 || last_build().kind == BuildKind::None)
        return found;
    if (changed.anything) {
        const KeptTreeView kept(tree);
        build_tree(last_build().kind);
        if (!forms::is_loaded<frmHierarchy>() || !last_build().whole)
            return services::ItemIdLookup::Failed;
        kept.restore(w.TV1);
        return found;
    }
    if (!changed.rows.empty() && !take_in_rows(w, changed.rows))
        return services::ItemIdLookup::Failed;
    return found;
}

bool HierarchyBuildRunning()
{
    return forms::is_loaded<frmHierarchy>() && RunningBuild::of(forms::instance<frmHierarchy>());
}

void BuildChosenItemTree() { build_tree(BuildKind::ChosenItem); }
void BuildCompleteHierarchy() { build_tree(BuildKind::Complete); }

void ExpandHierarchy()
{
    if (!HierarchyBuildRunning())
        set_every_node(true);
}

void CollapseHierarchy()
{
    if (!HierarchyBuildRunning())
        set_every_node(false);
}

}

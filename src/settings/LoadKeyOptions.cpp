/*
 * Reads option rows of the Keys table into the shared state and brings two main window controls
 * and three administration boxes into line with them. One KeyReader passes through four helpers in
 * a fixed order; each read fetches a row, keeps it, and turns its value into an option by a rule
 * from ValueRules. The kept rows become the new loaded_keys() only at the very end, so a read that
 * raises leaves the former set in place, though fields already assigned keep their new values.
 */
#include "settings/LoadSteps.h"

#include <optional>
#include <string_view>

#include "services/SharedState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "settings/LoadRights.h"
#include "settings/LoadedKeys.h"
#include "services/Databases.h"
#include "settings/ValueRules.h"
#include "settings/frmAdmin.h"

namespace settings {

namespace {

// One key at a time; no row is normal and gives the option its missing
// value. The rows read are kept for the saves that write them back.
class KeyReader {
public:
    explicit KeyReader(dao::Database db)
        : m_db(std::move(db))
    {
    }

    // Every call goes to the database and replaces what was kept for the key, so a key asked for
    // twice keeps the later rows.
    std::optional<vb::Variant> operator()(std::string_view key)
    {
        return m_kept.Keep(m_db, std::string(key)).first_value("Val");
    }

    // T is deduced from both the field and the missing value, so the two must have exactly the
    // same type; hence the text defaults are spelled as std::string.
    template<typename T, typename Rule>
    void read(std::string_view key, T& field, T missing, Rule rule)
    {
        const std::optional<vb::Variant> stored = (*this)(key);
        // The rule judges only a stored value: an empty MAXCNT text gives 0, while an absent row
        // gives 5000.
        field = stored ? static_cast<T>(rule(*stored)) : missing;
    }

    const LoadedKeys& kept() const { return m_kept; }

private:
    dao::Database m_db;
    LoadedKeys m_kept;
};

void set_enabled(forms::Control& control, bool enabled)
{
    vb::skip_on_error([&] { control.set_enabled(enabled); });
}

void tick(forms::CheckBox& box, bool on)
{
    vb::skip_on_error([&] { box.set_value(on ? forms::vbChecked : forms::vbUnchecked, forms::FireEvents::Yes); });
}

// The switch only ever turns the check-out entry off.
void read_check_out_switch(KeyReader& read)
{
    const std::optional<vb::Variant> stored = read("DISCHECKOUT");
    // An absent row disables the entry just as "1" does; "0" leaves it as ApplyLoadRights set it,
    // which is why this must run after those rights.
    if (!stored || rules::text(*stored) == "1")
        set_enabled(mainwindow::main_window().menCheckOut, false);
}

void read_general_and_depreciation(KeyReader& read)
{
    auto& k = services::state().keys;
    auto& d = services::state().depreciation;
    read.read("MISSMSG", k.gBypassMissingMsg, false, rules::yes);
    read.read("MAXCNT", k.gMaxTreeCount, 5000, rules::count);
    read.read("CNFBYP", k.gBypassConfirm, false, rules::yes);
    read.read("PRINTBGCOL", k.gPrintRowColor, std::string("#EBEBEB"), rules::text);
    read.read("DEPDATEOPT", d.gDepDateOption, std::string("3"), rules::text);
    read.read("DEPRETIRESTOP", d.gDepRetireStop, std::string("0"), rules::text);
    read.read("DEPMETHOD", d.gDepMethod, std::string("2"), rules::text);
    read.read("DEPSHOWCURR", d.gDepShowCurrent, std::string("2"), rules::text);
    read.read("DEPSHOWACCUM", d.gDepShowAccum, std::string("2"), rules::text);
    read.read("DEPSHOWDEP", d.gDepShowDep, std::string("2"), rules::text);
    // Only 1 counts here: a stored "2" gives false, where the mail switches' non_zero would give
    // true.
    read.read("USECONSTRAINTS", k.gUseConstraints, false, rules::one);
}

void read_mail(KeyReader& read, const std::string& accessLevel)
{
    auto& m = services::state().mail;
    read.read("DISABLML", m.gMailDisabled, false, rules::non_zero);
    // ApplyMailRights sets this same button further down and has the last word.
    set_enabled(mainwindow::main_window().cmdMail, !m.gMailDisabled);
    read.read("DISABLEMLSUPP", m.gMailNoSupplierList, false, rules::non_zero);
    read.read("DISABLEMLACCT", m.gMailNoAccountList, false, rules::non_zero);
    read.read("DISABLEMLFREE", m.gMailNoFreeAddress, false, rules::non_zero);
    read.read("ALLOWREGML", m.gMailAllowRegular, true, rules::non_zero);
    read.read("ALLOWROML", m.gMailAllowReadOnly, true, rules::non_zero);
    // Stays below the mail switches, since the rights are worked out from the state just filled.
    ApplyMailRights(accessLevel);
    read.read("MLDEFACCOUNT", m.gMailDefaultAccount, false, rules::non_zero);
    read.read("MLDEFFREE", m.gMailDefaultFree, false, rules::non_zero);
    read.read("MLDEFHTML", m.gMailDefaultHtml, false, rules::non_zero);
    read.read("MLDEFATTACH", m.gMailDefaultAttach, false, rules::non_zero);
}

void read_sizes(KeyReader& read)
{
    auto& k = services::state().keys;
    read.read("_HSIZ", k.gStartHeight, 9360, rules::size);
    read.read("_WSIZ", k.gStartWidth, 13875, rules::size);
    read.read("FRMAUTO", k.gAutoSizeForms, true, rules::non_zero);
}

}

void LoadKeyOptions(vb::Attempt& attempt, const std::string& accessLevel)
{
    dao::Database db = services::OpenEquipmentDb(attempt);
    // The rows kept for the saves' checks and the options shown come from
    // one read.
    dao::ReadTransaction one_read(db);
    KeyReader read(db);
    read_general_and_depreciation(read);
    read_check_out_switch(read);
    read_mail(read, accessLevel);
    read_sizes(read);

    const auto& k = services::state().keys;
    frmAdmin& f = forms::instance<frmAdmin>();
    tick(f.Check19, k.gAutoSizeForms);
    tick(f.Check8, k.gBypassMissingMsg);
    tick(f.Check18, k.gBypassConfirm);
    // Replaces the whole set instead of merging, so rows from an earlier load do not linger.
    loaded_keys() = read.kept();
}

}

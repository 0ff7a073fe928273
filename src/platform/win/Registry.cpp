/*
 * Keeps registry keys and values in a text file, one bracketed section per key and one line per
 * value. A change takes StoreLock, loads the whole file into a Store, alters it and has save()
 * replace the file; the lock must come before the load, or another program's change could be
 * overwritten. Reads load without the lock. Callers pass names and get results through the single
 * request object that registry() returns.
 */
#include "platform/win/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/Strings.h"

namespace win {

namespace {

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kNotFound = 2; // ERROR_FILE_NOT_FOUND
constexpr std::int32_t kOtherType = -1;

// Makes names that differ only in case one entry; assigning to an existing entry keeps the
// spelling first stored.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return vb::compare_ignore_case(a, b) < 0; }
};

// Types other than REG_SZ and REG_DWORD are carried through load() and save() unchanged, though a
// query does not return them.
struct StoredValue {
    std::int32_t type { REG_SZ };
    std::string text; // the text, or the number of a REG_DWORD in decimal
};

using Key = std::map<std::string, StoredValue, CaseInsensitiveLess>;
using Store = std::map<std::string, Key, CaseInsensitiveLess>;

std::string& configured_file()
{
    static std::string path;
    return path;
}

// Keeps each value on one line and lets a name contain the separator: the name a=b is written as
// a\=b.
std::string escaped(std::string_view text, bool in_name)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\' || (in_name && c == '='))
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Reads up to the first unescaped `stop` (or the end); `at` moves past it.
std::string unescaped(std::string_view text, std::size_t& at, char stop)
{
    std::string out;
    for (; at < text.size() && text[at] != stop; ++at) {
        // The escaped character is taken without comparing it to `stop`, so \= yields an equals
        // sign and reading goes on. A lone backslash at the end of the text is kept.
        if (text[at] == '\\' && at + 1 < text.size()) {
            const char next = text[++at];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[at];
        }
    }
    if (at < text.size())
        ++at;
    return out;
}

std::optional<Store> load()
{
    Store store;
    std::ifstream in(registry_file(), std::ios::binary);
    // A missing file is an empty store, but one that exists and cannot be opened gives nullopt, so
    // that callers stop instead of saving an empty store over it.
    if (!in)
        return std::filesystem::exists(registry_file()) ? std::nullopt : std::optional<Store>(store);
    Key* key = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // A section that appears twice is merged into one key.
            key = &store[line.substr(1, line.size() - 2)];
            continue;
        }
        if (!key || line.empty())
            continue;
        // `at` runs on through the three fields, so their order matters: Width=4:12:30 gives the
        // name Width, type 4 and text 12:30, as the last field does not stop at a colon.
        std::size_t at = 0;
        const std::string name = unescaped(line, at, '=');
        const std::string type = unescaped(line, at, ':');
        (*key)[name] = { static_cast<std::int32_t>(std::atoi(type.c_str())), unescaped(line, at, '\0') };
    }
    return store;
}

void save(const Store& store)
{
    std::string text;
    for (const auto& [key, values] : store) {
        // The key goes out unescaped, and load() takes what is between the outer brackets as it
        // stands, so backslashes in a key path stay single.
        text += "[" + key + "]\n";
        for (const auto& [name, value] : values)
            text += escaped(name, true) + "=" + std::to_string(value.type) + ":" + escaped(value.text, false) + "\n";
    }
    vb::ReplacingFile file(registry_file(), 0600);
    file.write(text);
    file.commit();
}

// Holds the store's lock for one read-change-write, so two programs writing
// values at once do not lose each other's change.
class StoreLock {
public:
    StoreLock()
    {
        // The lock file lies beside the store, so the folder has to exist before the open.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(registry_file()).parent_path(), ignored);
        // A separate file is locked because save() puts a new file in the store's place, and a
        // lock on the old one would no longer keep others out. If it cannot be opened, the work
        // goes on without a lock.
        m_fd = ::open((registry_file() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~StoreLock()
    {
        // Closing the descriptor releases the lock; the lock file itself stays.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd { -1 };
};

std::int32_t SetRegistryValue(Key& key, const std::string& name, std::int32_t type, const vb::Variant& value)
{
    if (type == REG_SZ)
        key[name] = { REG_SZ, vb::text_of(value) };
    else if (type == REG_DWORD)
        key[name] = { REG_DWORD, std::to_string(vb::CLng(value)) };
    return kDone;
}

std::int32_t QueryRegistryValue(const Key& key, const std::string& name, vb::Variant& value)
{
    // When the name is missing, `value` is left untouched, which lets ReadRegistryValue rely on
    // the Empty it set beforehand.
    const auto found = key.find(name);
    if (found == key.end())
        return kNotFound;
    if (found->second.type == REG_SZ)
        value = found->second.text;
    else if (found->second.type == REG_DWORD)
        value = vb::Variant::long_value(static_cast<std::int32_t>(std::atol(found->second.text.c_str())));
    else
        return kOtherType;
    return kDone;
}

}

RegistryRequest& registry()
{
    static RegistryRequest request;
    return request;
}

void set_registry_file(std::string path) { configured_file() = std::move(path); }

// The path set by set_registry_file wins, then a non-empty XDG_CONFIG_HOME, then HOME, and the
// current directory when HOME is unset. It is worked out anew on each call, so the lock, load and
// save of one change need these settings to stay the same.
std::string registry_file()
{
    if (!configured_file().empty())
        return configured_file();
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/keldor/registry";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/keldor/registry";
}

void CreateRegistryKey(const std::string& subkey, std::int32_t root)
{
    if (root != HKEY_CURRENT_USER)
        return;
    vb::skip_on_error([&] {
        StoreLock lock;
        auto store = load();
        // An existing key is left alone, with its values, and the file is not rewritten.
        if (!store || store->contains(subkey))
            return;
        (*store)[subkey];
        save(*store);
    });
}

void WriteRegistryValue(const std::string& subkey, const std::string& valueName, const vb::Variant& value,
    std::int32_t type)
{
    // Opening a key that does not exist fails, and so the value is not set.
    vb::skip_on_error([&] {
        StoreLock lock;
        auto store = load();
        if (!store || !store->contains(subkey))
            return;
        SetRegistryValue((*store)[subkey], valueName, type, value);
        save(*store);
    });
}

void SaveRegistrySetting()
{
    auto& request = registry();
    const std::string key = "Software\\" + request.gRegKeyName;
    // Must come first, since WriteRegistryValue does nothing for a key that does not exist. Each
    // call locks and loads for itself. A gRegKeyName of App gives the key Software\App.
    CreateRegistryKey(key, HKEY_CURRENT_USER);
    WriteRegistryValue(key, request.gRegValueName, request.gRegValueText, REG_SZ);
}

void ReadRegistryValue(const std::string& subkey, const std::string& valueName)
{
    auto& request = registry();
    // Cleared first so that a failed lookup leaves Empty and not the previous answer.
    request.gRegQueryValue = vb::Variant {};
    vb::skip_on_error([&] {
        // No lock is needed to get a complete file, since save() replaces it in one step.
        const auto store = load();
        if (!store)
            return;
        const auto key = store->find(subkey);
        if (key != store->end())
            QueryRegistryValue(key->second, valueName, request.gRegQueryValue);
    });
    request.gRegistryValue = request.gRegQueryValue;
}

// The leading zero gives Val a digit even for Null, Empty or "": these become "0", while "12"
// becomes "012" and still reads as 12.
double RegistryNumber(const vb::Variant& value) { return vb::Val("0" + vb::text_of(value)); }

}

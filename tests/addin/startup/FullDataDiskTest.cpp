// A start-up whose data folder lies on a full disk: the databases there are
// sound, but reading them takes room beside them that the disk no longer
// has. One box names the folder, and the program ends before it writes
// anything; a disk with room enough to read opens as usual.

#include "StartUpFixture.h"

#include "services/UnreadableDatabase.h"
#include "support/SmallFileSystem.h"

#include <fcntl.h>
#include <sys/statvfs.h>

#include <map>

namespace startup::testing {
namespace {

std::string read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder with what it holds.
std::map<fs::path, std::string> contents_of(const fs::path& root)
{
    std::map<fs::path, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        contents[entry.path()] = entry.is_regular_file() ? read_all(entry.path()) : "(folder)";
    return contents;
}

long long free_bytes(const fs::path& folder)
{
    struct statvfs disk {};
    ::statvfs(folder.c_str(), &disk);
    return static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
}

// Fills the disk under `folder` with one file until `left` bytes are free,
// or, for none, until a write fails for want of room.
void fill_disk_leaving(const fs::path& folder, long long left)
{
    const int fd = ::open((folder / "filling.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (free_bytes(folder) > left && ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
    }
    ::close(fd);
}

class FullDataDiskTest : public StartUpFixture {
protected:
    // Starts with the data folder on a small disk of its own that holds the
    // site's data and `free` bytes more: what the start-up showed, and
    // whether it changed any file of the site.
    std::optional<std::string> start_with_free(long long free, bool left_over_index = false)
    {
        const fs::path data = site.data();
        const fs::path kept = root / "data-kept";
        fs::copy(data, kept, fs::copy_options::recursive);
        std::uintmax_t data_bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(kept))
            data_bytes += entry.is_regular_file() ? entry.file_size() : 0;
        const std::size_t disk = static_cast<std::size_t>(data_bytes) + 1024 * 1024;
        return keldor::testing::on_small_file_system(data.string(), disk, [&] {
            fs::copy(kept, data, fs::copy_options::recursive);
            if (left_over_index) // as an earlier start on the full disk left them
                for (const char* name : { "gEInfo.mdb", "gESecdf.mdb" }) {
                    std::ofstream(data / (std::string(name) + "-shm"), std::ios::binary) << std::string(3, '\0');
                    std::ofstream(data / (std::string(name) + "-wal"), std::ios::binary);
                }
            fill_disk_leaving(data, free);
            const auto before = contents_of(site.root);
            const bool ended = start();
            std::string seen = ended ? "ended\n" : "open\n";
            for (const auto& box : driver.boxes())
                seen += box.title + "\n" + box.text + "\n";
            const auto after = contents_of(site.root);
            if (after == before)
                return seen + "unchanged";
            for (const auto& [file, bytes] : after)
                if (!before.count(file) || before.at(file) != bytes)
                    seen += "changed: " + file.string() + "\n";
            for (const auto& [file, bytes] : before)
                if (!after.count(file))
                    seen += "gone: " + file.string() + "\n";
            return seen;
        });
    }

    std::string full_disk_box() const
    {
        return std::string(services::kFullDiskTitle) + "\n" + "The disk holding the Keldor's databases is full\r\n"
            + site.data().string() + "\r\n\r\nThey cannot be read until room is made on that disk."
              "\r\n\r\nThe Keldor will close without changing anything.\n";
    }
};

TEST_F(FullDataDiskTest, OneBoxNamesTheFolderAndTheProgramEndsWritingNothing)
{
    add_item("P-100", "CIRCULATION PUMP");
    // Reading a database takes a 32 KB index beside it, and the two in the
    // data folder are read side by side: room for one of them is not enough.
    const struct {
        const char* what;
        long long free;
        bool left_over_index;
    } disks[] = {
        { "nothing free", 0, false },
        { "12 KB free", 12 * 1024, false },
        { "room for one index", 40 * 1024, false },
        { "half-made indexes of an earlier start", 0, true },
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.what);
        driver.clear_boxes();
        fs::remove_all(root / "data-kept");
        const auto seen = start_with_free(disk.free, disk.left_over_index);
        if (!seen)
            GTEST_SKIP() << "no file system can be mounted here";
        EXPECT_EQ(*seen, "ended\n" + full_disk_box() + "unchanged");
    }
}

TEST_F(FullDataDiskTest, ADiskWithRoomToReadOpensAsUsual)
{
    add_item("P-100", "CIRCULATION PUMP");
    const auto seen = start_with_free(512 * 1024);
    if (!seen)
        GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(seen->substr(0, seen->find('\n')), "open") << *seen;
    EXPECT_EQ(seen->find(services::kFullDiskTitle), std::string::npos) << *seen;
    EXPECT_EQ(seen->find("Disk full"), std::string::npos) << *seen;
}

}
}

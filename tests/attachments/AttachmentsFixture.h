#pragma once

#include "items/ItemsFixture.h"

#include "attachments/ConnectAttachments.h"
#include "attachments/frmAttach.h"
#include "platform/forms/Windows.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace attachments::testing {

// The main window over a temporary site with the attachments, zoom and
// browser windows connected; the account is an administrator whose
// settings were read.
class AttachmentsFixture : public items::testing::ItemsFixture {
protected:
    AttachmentsFixture()
    {
        ConnectAttachments();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
    }

    void attach(const std::string& id, const std::string& name, const std::string& path, const std::string& kind)
    {
        execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
            { id, name, path, kind });
    }

    // The item's stored attachments as "NAME|PATH|KIND", in stored order.
    std::vector<std::string> stored_attachments(const std::string& id)
    {
        std::vector<std::string> rows;
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset("SELECT * FROM eAttach WHERE eID = ? ORDER BY rowid", { id });
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back(vb::text_of(rs["AttachName"]) + "|" + vb::text_of(rs["AttachPath"]) + "|"
                + vb::text_of(rs["AttachPic"]));
        db.Close();
        return rows;
    }

    // The entries of the attachments window's list, with their picture keys.
    static std::vector<std::string> listed(const frmAttach& w)
    {
        std::vector<std::string> texts;
        for (const forms::Node* node : w.TV1.roots())
            texts.push_back(node->text() + " [" + node->image() + "]");
        return texts;
    }

    // A file in the site's folder; its path as written on disk.
    std::string site_file(const std::string& relative, const std::string& content = "x")
    {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // A GIF file of that size in pixels in the site's folder.
    std::string gif(const std::string& relative, int width, int height)
    {
        const unsigned char header[] = { 'G', 'I', 'F', '8', '9', 'a', static_cast<unsigned char>(width & 0xFF),
            static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(height & 0xFF),
            static_cast<unsigned char>(height >> 8), 0, 0, 0 };
        return site_file(relative, std::string(reinterpret_cast<const char*>(header), sizeof header));
    }

    // What a file holds, to tell which of two twins was handed on.
    static std::string read_file(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}

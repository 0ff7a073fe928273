// The XML kind read back by a real XML parser.

#include <gtest/gtest.h>

#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "TransferFixture.h"

namespace transfer::testing {

namespace {

using XmlExportTest = TransferFixture;

// What the parser finds between one pair of record tags. A key appears in fields only once
// non-blank text arrives for it, so an element with an empty value leaves no key; lines counts
// start tags, the record's own among them.
struct Record {
    std::map<std::string, std::string> fields;
    int lines = 0;
};

TEST_F(XmlExportTest, TheDocumentIsWellFormedAndHoldsEveryValue)
{
    // Control characters stored before the import refused them are written
    // as blanks, as line breaks are, so the document stays readable.
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_FacNotes, Notes, Last_Updated, e_Model, e_Serial, e_Asset) "
            "VALUES ('P-1', 'A & B <C> \"D\"', 'PUMPS', ?, ?, '  01/02/2023 ', ?, ?, ?)",
        { std::string("first\r\nsecond"), std::string("plus\u00B1minus"), std::string("\u00E9t\u00E9 \u20AC"),
            std::string("ESC\x1B BEL\x07\ttab"), std::string("UNDEFINED\u0081BYTE") });
    // No other value is given here, yet the record must still take its full 47 lines: 46 that open
    // a tag and the closing one.
    execute("INSERT INTO Equip (e_ID, e_Cat) VALUES ('P-2', 'PUMPS')");
    services::state().flags.gDateFormat = "MM/dd/yyyy";
    run_export("XML file", true, " ALL CATEGORIES", file("items.xml"));
    const std::string bytes = bytes_of(file("items.xml"));

    // 2 opening lines, 47 per record, the closing line.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 + 2 * 47 + 1);
    // Equal positions mean that the conversion element follows the first line break directly, on
    // the second line.
    EXPECT_EQ(bytes.find("\r\n<conversion>Mivo CMMS: Keldor: Equipment Export:  ALL CATEGORIES ("), bytes.find("\r\n"));

    // Decoded before parsing, so the reader gets characters rather than bytes: 0xE9 becomes é and
    // 0x80 the euro sign.
    auto decode = QStringDecoder("windows-1252");
    const QString text = decode(QByteArray::fromStdString(bytes));
    QXmlStreamReader xml(text);
    std::vector<Record> records;
    QString heading;
    std::string element;
    // element keeps the last tag opened, even after it closes, so the line breaks between tags
    // have to be skipped or they would be added to that field. Text ahead of the first record goes
    // to the heading, line breaks included, which is why it is trimmed later.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"record")
            records.emplace_back();
        else if (xml.isStartElement())
            element = xml.name().toString().toStdString();
        else if (xml.isCharacters() && !records.empty() && !xml.isWhitespace())
            records.back().fields[element] += xml.text().toString().toStdString();
        else if (xml.isCharacters() && records.empty())
            heading += xml.text();
        // This runs after the branches above, so the tag that has just added a record is counted
        // in it.
        if (xml.isStartElement() && !records.empty())
            ++records.back().lines;
    }
    // A parse error ends the loop just as the end of the document does; only this check tells them
    // apart.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(heading.trimmed().startsWith("Mivo CMMS: Keldor: Equipment Export:  ALL CATEGORIES ("));
    ASSERT_EQ(records.size(), 2u);
    const auto& first = records[0].fields;
    EXPECT_EQ(records[0].lines, 46); // the record and its 45 fields
    EXPECT_EQ(first.at("equipmentID"), "P-1");
    EXPECT_EQ(first.at("description"), "A & B <C> \"D\"");
    // The \r\n pair gives one blank, not two.
    EXPECT_EQ(first.at("movinginst"), "first second");
    EXPECT_EQ(first.at("notes"), "plus minus");
    EXPECT_EQ(first.at("lastupdatedon"), "01/02/2023");
    EXPECT_EQ(first.at("modelnumber"), "\u00E9t\u00E9 \u20AC");
    // ESC turns into a blank beside the stored one, BEL into a single blank, and the tab is kept.
    EXPECT_EQ(first.at("serialnumber"), "ESC  BEL \ttab");
    EXPECT_EQ(first.at("assetno"), "UNDEFINED BYTE");
    EXPECT_EQ(records[1].fields.count("parentitem"), 0u); // an empty value: the tags and nothing between
}

TEST_F(XmlExportTest, TemplateBlocksHaveSixLines)
{
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'P-1', '1', 'x&y')");
    run_export("XML file", false, "", file("values.xml"));
    const std::string bytes = bytes_of(file("values.xml"));
    // Compared as bytes, not parsed, to pin the order of the tags, the \r\n line ends and the
    // escaped ampersand.
    EXPECT_NE(bytes.find("\r\n<record>\r\n<template>TPL</template>\r\n<equipmentID>P-1</equipmentID>\r\n"
                         "<fieldnumber>1</fieldnumber>\r\n<fieldvalue>x&amp;y</fieldvalue>\r\n</record>\r\n"),
        std::string::npos);
}

}

}

#include "docx/read/passthrough.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/log.hpp"
#include "docx/package/embedded_parts.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::passthrough_test {
namespace {

using testing::ExtraPart;
using testing::rel_type;

// Collects what the process logger writes while it lives.
class LogCapture {
public:
    LogCapture() {
        base::init_log_filter();
        file_ = std::tmpfile();
        if (auto* logger = base::process_logger()) logger->set_echo_stream(file_);
    }
    ~LogCapture() {
        if (auto* logger = base::process_logger()) logger->set_echo_stream(stderr);
        if (file_ != nullptr) std::fclose(file_);
    }
    std::string text() const {
        std::string out;
        if (file_ == nullptr) return out;
        std::fflush(file_);
        std::rewind(file_);
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
        return out;
    }

private:
    std::FILE* file_ = nullptr;
};

std::string relationships_xml(const std::vector<std::tuple<std::string, std::string, std::string>>& rels) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, type, target] : rels) {
        out += "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
    }
    return out + "</Relationships>";
}

ExtraPart plain_part(std::string name, std::string content, std::string content_type = {}) {
    return ExtraPart{std::move(name), std::move(content), std::move(content_type), {}, {}, false};
}

std::string record(const ReadContext& ctx, std::string_view key) {
    const auto it = ctx.doc.passthrough.find(key);
    return it == ctx.doc.passthrough.end() ? std::string("<none>") : std::string(bytes_view(*it->second));
}

struct Package {
    PartMap parts;
    Relationships package_rels;
    Relationships main_rels;
};

Package make_package(std::string_view body, const std::vector<ExtraPart>& extra) {
    Package p;
    p.parts = testing::build_docx_parts(body, extra);
    p.package_rels = read_relationships(p.parts, "");
    p.main_rels = read_relationships(p.parts, "word/document.xml");
    return p;
}

TEST(Passthrough, VbaProjectAndRelatedParts) {
    const std::string vba_type = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
    const std::string data_type = "http://schemas.microsoft.com/office/2006/relationships/wordVbaData";
    const auto p = make_package(
        "<w:p/>", {ExtraPart{"word/macros.bin", "VBA", "application/vnd.ms-office.vbaProject", vba_type, "rIdV", false},
                   plain_part("word/_rels/macros.bin.rels",
                              relationships_xml({{"r1", data_type, "/WORD/vbaData.xml"},
                                                 {"r2", data_type, "/word/_rels/x.rels"},
                                                 {"r3", data_type, "/other/data.xml"},
                                                 {"r4", data_type, "missing.xml"},
                                                 {"r5", data_type, "/word/macros.bin"}})),
                   plain_part("WORD/vbaData.xml", "<data/>", "application/vnd.ms-word.vbaData+xml"),
                   plain_part("word/_rels/x.rels", "<x/>"), plain_part("other/data.xml", "<y/>")});
    ReadContext ctx(p.parts);
    LogCapture log;
    carry_vba_project(ctx, p.main_rels);

    ASSERT_TRUE(ctx.doc.passthrough.contains(kVbaProjectPart));
    EXPECT_EQ(bytes_view(*ctx.doc.passthrough.at(std::string(kVbaProjectPart))), "VBA");
    EXPECT_EQ(record(ctx, kVbaRelatedKey), data_type + "\tword/vbaData.xml\tapplication/vnd.ms-word.vbaData+xml\n");
    ASSERT_TRUE(ctx.doc.passthrough.contains("word/vbaData.xml"));
    EXPECT_EQ(bytes_view(*ctx.doc.passthrough.at("word/vbaData.xml")), "<data/>");
    EXPECT_FALSE(ctx.doc.passthrough.contains("other/data.xml"));

    const std::string text = log.text();
    EXPECT_NE(text.find("docx: not carrying VBA-related part word/_rels/x.rels"), std::string::npos) << text;
    EXPECT_NE(text.find("docx: not carrying VBA-related part other/data.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("docx: not carrying VBA-related part word/macros.bin"), std::string::npos) << text;
    EXPECT_NE(text.find("docx: VBA-related part word/missing.xml is missing; keeping the project without it"),
              std::string::npos)
        << text;
}

TEST(Passthrough, VbaRelatedPartsStopAfterSixtyFour) {
    const std::string vba_type = rel_type("vbaProject");
    std::vector<std::tuple<std::string, std::string, std::string>> rels;
    std::vector<ExtraPart> extra = {ExtraPart{"word/vbaProject.bin", "VBA", "", vba_type, "rIdV", false}};
    for (int i = 1; i <= 66; ++i) {
        const std::string name = "word/part" + std::to_string(i) + ".bin";
        rels.emplace_back("r" + std::to_string(i), rel_type("x"), "/" + name);
        extra.push_back(plain_part(name, "b"));
    }
    extra.push_back(plain_part("word/_rels/vbaProject.bin.rels", relationships_xml(rels)));
    const auto p = make_package("<w:p/>", extra);
    ReadContext ctx(p.parts);
    LogCapture log;
    carry_vba_project(ctx, p.main_rels);
    EXPECT_TRUE(ctx.doc.passthrough.contains("word/part64.bin"));
    EXPECT_FALSE(ctx.doc.passthrough.contains("word/part65.bin"));
    const std::string lines = record(ctx, kVbaRelatedKey);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 64);
    EXPECT_NE(lines.find("application/octet-stream"), std::string::npos);  // .bin has no content type
    const std::string text = log.text();
    EXPECT_NE(text.find("docx: more than 64 VBA-related parts; the rest are dropped"), std::string::npos) << text;
}

TEST(Passthrough, CustomXmlRoots) {
    const auto p = make_package(
        "<w:p/>", {ExtraPart{"customXml/item1.xml", "<root/>", "", rel_type("customXml"), "rIdC1", false},
                   ExtraPart{"customXml/item2.xml", "<ink/>", "application/inkml+xml", rel_type("customXml"), "rIdC2",
                             false},
                   ExtraPart{"customXml/item3.xml", "<b:Sources xmlns:b=\"urn:b\"/>", "", rel_type("customXml"),
                             "rIdC3", false}});
    ReadContext ctx(p.parts);
    record_custom_xml_roots(ctx, p.package_rels, p.main_rels);
    EXPECT_EQ(record(ctx, kCustomXmlRootsKey), "D\t" + rel_type("customXml") + "\tcustomXml/item1.xml\nD\t" +
                                                   rel_type("customXml") + "\tcustomXml/item3.xml\n");
    EXPECT_TRUE(ctx.doc.passthrough.contains("customXml/item1.xml"));

    // With bibliography sources read, the sources item is not listed again.
    ReadContext with_sources(p.parts);
    with_sources.doc.sources.emplace_back();
    record_custom_xml_roots(with_sources, p.package_rels, p.main_rels);
    EXPECT_EQ(record(with_sources, kCustomXmlRootsKey),
              "D\t" + rel_type("customXml") + "\tcustomXml/item1.xml\n");
}

TEST(Passthrough, UnmodelledRoots) {
    const auto p = make_package(
        "<w:p><w:r><w:t xmlns:x=\"urn:x\" x:ref=\"rIdNamed\">t</w:t></w:r></w:p>",
        {ExtraPart{"word/named.xml", "<a/>", "", rel_type("webExtension"), "rIdNamed", false},
         ExtraPart{"word/free.xml", "<b/>", "", rel_type("webExtension"), "rIdFree", false},
         ExtraPart{"word/glossary/document.xml", "<g/>", "", rel_type("glossaryDocument"), "rIdG1", false},
         ExtraPart{"word/glossary2.xml", "<g/>", "", rel_type("glossaryDocument"), "rIdG2", false},
         ExtraPart{"word/styles.xml", "<s/>", "", rel_type("styles"), "rIdS", false}});
    ReadContext ctx(p.parts);
    record_unmodelled_roots(ctx, p.package_rels, p.main_rels);
    EXPECT_EQ(record(ctx, kUnmodelledRootsKey), "D\t" + rel_type("webExtension") + "\tword/free.xml\nD\t" +
                                                    rel_type("glossaryDocument") + "\tword/glossary/document.xml\n");
}

TEST(Passthrough, PlainPackageGetsNoRecords) {
    const auto p = make_package("<w:p/>", {testing::styles_part("")});
    ReadContext ctx(p.parts);
    carry_vba_project(ctx, p.main_rels);
    record_custom_xml_roots(ctx, p.package_rels, p.main_rels);
    record_unmodelled_roots(ctx, p.package_rels, p.main_rels);
    record_carried_parts(ctx);
    EXPECT_TRUE(ctx.doc.passthrough.empty());
}

TEST(Passthrough, CarriedPartsRecord) {
    const auto p = make_package("<w:p/>", {ExtraPart{"word/free.xml", "<b/>", "application/x-free",
                                                     rel_type("webExtension"), "rIdFree", false}});
    ReadContext ctx(p.parts);
    record_unmodelled_roots(ctx, p.package_rels, p.main_rels);
    record_carried_parts(ctx);
    const EmbeddedParts parts = decode_embedded_parts(record(ctx, kEmbeddedPartsKey));
    ASSERT_EQ(parts.size(), 1U);
    EXPECT_EQ(parts.begin()->first, "word/free.xml");
    EXPECT_EQ(parts.begin()->second.content_type, "application/x-free");
}

TEST(Passthrough, RecordsReplaceButPartsKeepTheFirstBytes) {
    doc::Document doc = doc::Document::create();
    insert_passthrough_part(doc, "word/a.bin", make_shared_bytes(std::string_view("one")));
    insert_passthrough_part(doc, "word/a.bin", make_shared_bytes(std::string_view("two")));
    set_passthrough_record(doc, "quiltavel:x", "one");
    set_passthrough_record(doc, "quiltavel:x", "two");
    EXPECT_EQ(bytes_view(*doc.passthrough.at("word/a.bin")), "one");
    EXPECT_EQ(bytes_view(*doc.passthrough.at("quiltavel:x")), "two");
}

}  // namespace
}  // namespace quiltavel::docx::passthrough_test

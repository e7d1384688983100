#include "docx/write/part_registry.hpp"

#include <gtest/gtest.h>

namespace quiltavel::docx::part_registry_test {
namespace {

constexpr std::string_view kFontRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/font";

// A passthrough map as the reader leaves it: kept parts plus their manifest.
struct Kept {
  PartMap passthrough;
  EmbeddedParts manifest;

  void part(const std::string& name, std::string_view bytes, std::string type,
            std::vector<Relationship> relationships = {}) {
    passthrough[name] = make_shared_bytes(bytes);
    manifest[name] = EmbeddedPart{std::move(type), std::move(relationships)};
  }
  void record(std::string_view key, std::string_view text) { passthrough[std::string(key)] = make_shared_bytes(text); }
  PartRegistry registry(bool has_sources = false) {
    passthrough[std::string(kEmbeddedPartsKey)] = make_shared_bytes(embedded_parts_manifest(manifest));
    return PartRegistry::create(passthrough, has_sources);
  }
};

std::string text_of(const PartBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PartRegistry, CreateReservesFixedNames) {
  Kept kept;
  kept.record(kVbaRelatedKey, "t\tword/vbaData.xml\tct\r\nshort\nx\tCustom/Item.XML\n");
  PartRegistry registry = kept.registry(true);
  for (const char* name : {"word/document.xml", "[content_types].xml", "word/vbaproject.bin",
                           "word/commentsextensible.xml", "customxml/item1.xml", "customxml/itemprops1.xml",
                           "word/vbadata.xml", "custom/item.xml"}) {
    EXPECT_TRUE(registry.used_names.contains(name)) << name;
  }
  EXPECT_EQ(registry.copy_budget, 268'435'456u);
  EXPECT_EQ(registry.markup_budget, 134'217'728u);
  EXPECT_FALSE(PartRegistry::create(kept.passthrough, false).used_names.contains("customxml/item1.xml"));
}

TEST(PartRegistry, ReservedNames) {
  for (const char* name : {"word/_rels/document.xml.rels", "docprops/core.xml", "_rels/x", "word/header1.xml",
                           "word/footer12.xml"}) {
    EXPECT_TRUE(is_reserved_part_name(name)) << name;
  }
  for (const char* name : {"docprops/thumbnail.jpeg", "docprops", "word/header.bin", "word/media/image1.png"}) {
    EXPECT_FALSE(is_reserved_part_name(name)) << name;
  }
}

TEST(PartRegistry, CarriedPartNames) {
  Kept kept;
  PartRegistry registry = kept.registry();
  registry.used_names.insert("word/media/image1.png");
  EXPECT_EQ(carried_part_name(registry, "word/media/Image1.png"), "word/media/Image1_2.png");
  EXPECT_EQ(carried_part_name(registry, "word/embeddings/oleObject1.bin"), "word/embeddings/oleObject1.bin");
  EXPECT_EQ(carried_part_name(registry, "word/embeddings/oleObject1.bin"), "word/embeddings/oleObject1_2.bin");
  EXPECT_EQ(carried_part_name(registry, "word/embeddings/oleObject1.bin"), "word/embeddings/oleObject1_3.bin");
  EXPECT_EQ(carried_part_name(registry, "word/header1.xml"), "word/embeddings/part.xml");
  EXPECT_EQ(carried_part_name(registry, "docProps/custom.xml"), "word/embeddings/part_2.xml");
  EXPECT_EQ(carried_part_name(registry, "docProps/thumbnail.jpeg"), "docProps/thumbnail.jpeg");
  EXPECT_EQ(carried_part_name(registry, "word/fonts/font"), "word/fonts/font");
  EXPECT_EQ(carried_part_name(registry, "word/fonts/font"), "word/fonts/font_2");
  EXPECT_EQ(carried_part_name(registry, "word/media/.png"), "word/media/.png");
  EXPECT_EQ(carried_part_name(registry, "word/media/.png"), "word/media/.png_2");
}

TEST(PartRegistry, FontTableIsCarriedWithItsFonts) {
  Kept kept;
  kept.part("word/fontTable.xml", "<w:fonts/>", "ft",
            {{"rId7", std::string(kFontRel), "word/fonts/font1.odttf", false},
             {"rId8", std::string(kFontRel), "word/fonts/font2.odttf", false},
             {"rId9", std::string(kFontRel), "word/fonts/missing.odttf", false},
             {"rId3", "t/link", "https://fonts.example/", true}});
  kept.part("word/fonts/font1.odttf", "F1", "application/vnd.openxmlformats-officedocument.obfuscatedFont");
  kept.part("word/fonts/font2.odttf", "F2", "x");
  PartRegistry registry = kept.registry();
  registry.embedded["word/fonts/font2.odttf"].content_type = "";
  RelationshipSet document_rels;
  document_rels.add("t/styles", "styles.xml", false);
  carry_font_table(registry, document_rels);

  ASSERT_EQ(document_rels.size(), 2u);
  EXPECT_EQ(document_rels.relationships()[1],
            (Relationship{"rId2", std::string(kFontTableRelType), "fontTable.xml", false}));
  ASSERT_EQ(registry.carried.size(), 3u);
  const PendingPart& table = registry.carried[0];
  EXPECT_EQ(table.name, "word/fontTable.xml");
  EXPECT_EQ(text_of(table.data), "<w:fonts/>");
  ASSERT_EQ(table.relationships.size(), 3u);  // the missing font is left out
  EXPECT_EQ(table.relationships.relationships()[0], (Relationship{"rId7", std::string(kFontRel), "fonts/font1.odttf", false}));
  EXPECT_EQ(table.relationships.relationships()[2], (Relationship{"rId3", "t/link", "https://fonts.example/", true}));
  // Depth first, the last pushed first.
  EXPECT_EQ(registry.carried[1].name, "word/fonts/font2.odttf");
  EXPECT_EQ(registry.carried[1].content_type, "application/octet-stream");
  EXPECT_EQ(registry.carried[2].name, "word/fonts/font1.odttf");
}

TEST(PartRegistry, WithoutManifestNothingIsCarried) {
  PartMap passthrough;
  passthrough["word/fontTable.xml"] = make_shared_bytes("<w:fonts/>");
  PartRegistry registry = PartRegistry::create(passthrough, false);
  RelationshipSet rels;
  carry_font_table(registry, rels);
  EXPECT_TRUE(rels.empty());
  EXPECT_TRUE(registry.carried.empty());
}

TEST(PartRegistry, CustomXmlRootsByOwnerShareOneCopy) {
  Kept kept;
  const std::string custom = std::string(kCustomXmlRelType);
  const std::string strict_custom = "http://purl.oclc.org/ooxml/officeDocument/relationships/customXml";
  kept.part("customXml/item2.xml", "<b:Sources/>", "application/xml",
            {{"rId1", "t/props", "customXml/itemProps2.xml", false}});
  kept.part("customXml/itemProps2.xml", "<ds/>", "props");
  kept.record(kCustomXmlRootsKey, "P\t" + custom + "\tcustomXml/item2.xml\nD\t" + strict_custom +
                                      "\tcustomXml/item2.xml\nD\tother/type\tcustomXml/item2.xml\nbad line\n");
  PartRegistry registry = kept.registry();
  RelationshipSet document_rels, package_rels;
  carry_custom_xml_roots(registry, "D", document_rels);
  carry_custom_xml_roots(registry, "P", package_rels);
  ASSERT_EQ(document_rels.size(), 1u);
  EXPECT_EQ(document_rels.relationships()[0].target, "../customXml/item2.xml");
  EXPECT_EQ(document_rels.relationships()[0].type, strict_custom);
  ASSERT_EQ(package_rels.size(), 1u);
  EXPECT_EQ(package_rels.relationships()[0].target, "customXml/item2.xml");
  ASSERT_EQ(registry.carried.size(), 2u);  // written once
  EXPECT_EQ(registry.carried[0].relationships.relationships()[0].target, "itemProps2.xml");
}

TEST(PartRegistry, RootListsReadAtMost2048Lines) {
  Kept kept;
  std::string roots;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "extra/part" + std::to_string(i) + ".xml";
    kept.part(name, "x", "t");
    roots += "P\tt/unknown\t" + name + "\n";
  }
  kept.record(kUnmodelledRootsKey, roots);
  PartRegistry registry = kept.registry();
  RelationshipSet package_rels;
  carry_unmodelled_roots(registry, "P", package_rels);
  EXPECT_EQ(package_rels.size(), 2048u);
  EXPECT_EQ(registry.carried.size(), 2048u);
}

TEST(PartRegistry, GlossaryIsCarriedUnlessWritten) {
  Kept kept;
  kept.part("word/glossary/document.xml", "<w:glossaryDocument/>", "glossary-type");
  kept.record(kUnmodelledRootsKey, "D\t" + std::string(kGlossaryDocumentRelType) + "\tword/glossary/document.xml\n");
  PartRegistry registry = kept.registry();
  EXPECT_TRUE(glossary_part_carriable(registry));
  RelationshipSet rels;
  carry_unmodelled_roots(registry, "D", rels);
  ASSERT_EQ(registry.carried.size(), 1u);
  EXPECT_EQ(text_of(registry.carried[0].data), "<w:glossaryDocument/>");
  EXPECT_EQ(rels.relationships()[0].target, "glossary/document.xml");

  PartRegistry written = kept.registry();
  written.glossary_written = true;
  RelationshipSet none;
  carry_unmodelled_roots(written, "D", none);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(written.carried.empty());

  Kept without_part;
  without_part.record(kUnmodelledRootsKey, "D\t" + std::string(kGlossaryDocumentRelType) + "\tword/glossary/x.xml\n");
  EXPECT_FALSE(glossary_part_carriable(without_part.registry()));
}

TEST(PartRegistry, CyclesEndAndCopyMapsSeparateCopies) {
  Kept kept;
  kept.part("a.xml", "A", "t", {{"rId1", "t", "b.xml", false}});
  kept.part("b.xml", "B", "t", {{"rId1", "t", "a.xml", false}});
  PartRegistry registry = kept.registry();
  std::vector<std::size_t> added;
  EXPECT_EQ(copy_part_closure(registry, "a.xml", registry.renames, added), "a.xml");
  EXPECT_EQ(added, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(registry.carried[1].relationships.relationships()[0].target, "a.xml");
  EXPECT_EQ(copy_part_closure(registry, "a.xml", registry.renames, added), "a.xml");  // already copied
  EXPECT_EQ(registry.carried.size(), 2u);
  CopyMap fresh;
  std::vector<std::size_t> second;
  EXPECT_EQ(copy_part_closure(registry, "a.xml", fresh, second), "a_2.xml");
  EXPECT_EQ(second, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(copy_part_closure(registry, "absent.xml", fresh, second), std::nullopt);
}

TEST(UniquePartNames, NumbersSkipTakenNames) {
  Kept kept;
  PartRegistry registry = kept.registry();
  EXPECT_EQ(unique_part_name(registry, "word/charts/chart", ".xml"), "word/charts/chart1.xml");
  registry.used_names.insert("word/charts/chart2.xml");
  EXPECT_EQ(unique_part_name(registry, "word/charts/Chart", ".xml"), "word/charts/Chart3.xml");
  for (int i = 4; i <= 10; ++i) unique_part_name(registry, "word/charts/chart", ".xml");
  EXPECT_EQ(unique_part_name(registry, "word/charts/chart", ".xml"), "word/charts/chart11.xml");

  reserve_media_names(registry, {"Image1.PNG"});
  EXPECT_TRUE(registry.used_names.contains("word/media/image1.png"));
}

TEST(UniquePartNames, GroupsShareOneNumber) {
  Kept kept;
  PartRegistry registry = kept.registry();
  registry.used_names.insert("word/diagrams/colors1.xml");
  const std::vector<std::string_view> prefixes{"word/diagrams/data", "word/diagrams/layout",
                                               "word/diagrams/quickStyle", "word/diagrams/colors",
                                               "word/diagrams/drawing"};
  const auto first = unique_part_names(registry, prefixes, ".xml");
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0], "word/diagrams/data2.xml");
  EXPECT_EQ(first[2], "word/diagrams/quickStyle2.xml");
  EXPECT_FALSE(registry.used_names.contains("word/diagrams/data1.xml"));  // the failed group left nothing
  EXPECT_EQ(unique_part_names(registry, prefixes, ".xml")[4], "word/diagrams/drawing3.xml");
}

TEST(RelationshipSet, AddReusesEqualRelationships) {
  RelationshipSet set;
  EXPECT_EQ(set.add("t", "a.xml", false), "rId1");
  EXPECT_EQ(set.add("t", "a.xml", true), "rId2");
  EXPECT_EQ(set.add("t", "a.xml", false), "rId1");
  set.add_with_id("rId1", "other", "b.xml", false);  // the Id is taken: ignored
  set.add_with_id("rId9", "other", "b.xml", false);
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set.relationships()[2].id, "rId9");
}

}  // namespace
}  // namespace quiltavel::docx::part_registry_test

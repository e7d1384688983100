#include <gtest/gtest.h>
#include <fstream>
#include <iostream>
#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "docx/write/docx_writer.hpp"
#include "docx/read/open_package.hpp"
namespace quiltavel::docx {
namespace {
void describe(const doc::Paragraph& p) {
  std::cerr << "  text=[" << p.text << "] runs=";
  for (auto& r : p.runs) std::cerr << r.len << (r.props.link ? "L" : "") << (r.props.ins ? "I" : "") << (r.props.del ? "D" : "") << ",";
  std::cerr << " objects=";
  for (auto& o : p.objects) std::cerr << o.index() << ",";
  std::cerr << "\n";
}
void compare(const doc::Block& a, const doc::Block& b) {
  const doc::Paragraph* pa = a.para();
  const doc::Paragraph* pb = b.para();
  if (!pa || !pb) { std::cerr << " table or kind mismatch\n"; return; }
  describe(*pa); describe(*pb);
  std::cerr << "  props eq " << (pa->props == pb->props) << " mark eq " << (pa->mark == pb->mark) << " section eq " << (pa->section == pb->section) << "\n";
  for (std::size_t i = 0; i < std::min(pa->runs.size(), pb->runs.size()); ++i) std::cerr << "  run " << i << " eq " << (pa->runs[i] == pb->runs[i]) << "\n";
  for (std::size_t i = 0; i < std::min(pa->objects.size(), pb->objects.size()); ++i) {
    std::cerr << "  obj " << i << " eq " << (pa->objects[i] == pb->objects[i]);
    if (auto* f = pa->objects[i].get_if<doc::InlineObject::Field>()) { auto* g = pb->objects[i].get_if<doc::InlineObject::Field>(); if (g) std::cerr << " [" << f->instr << "|" << f->result << "|" << f->dirty << "] vs [" << g->instr << "|" << g->result << "|" << g->dirty << "]"; }
    if (auto* f = pa->objects[i].get_if<doc::InlineObject::FieldStart>()) { auto* g = pb->objects[i].get_if<doc::InlineObject::FieldStart>(); if (g) std::cerr << " [" << f->instr << "] vs [" << g->instr << "]"; }
    std::cerr << "\n";
  }
}
}
void scratch_compare(const doc::Document& d, const doc::Document& back) {
  for (std::size_t i = 0; i < std::min(d.body.size(), back.body.size()); ++i) {
    if (!(*d.body[i] == *back.body[i])) { std::cerr << "body " << i << "\n"; compare(*d.body[i], *back.body[i]); }
  }
  for (auto& [id, part] : d.parts) {
    auto it = back.parts.find(id);
    if (it == back.parts.end()) { std::cerr << "part " << id << " missing kind " << int(part.kind) << "\n"; continue; }
    if (!(it->second == part)) {
      std::cerr << "part " << id << " differs kind " << int(part.kind) << " vs " << int(it->second.kind) << " blocks " << part.blocks.size() << " vs " << it->second.blocks.size() << "\n";
      for (std::size_t i = 0; i < std::min(part.blocks.size(), it->second.blocks.size()); ++i) compare(*part.blocks[i], *it->second.blocks[i]);
    }
  }
  for (auto& [id, part] : back.parts) if (!d.parts.contains(id)) std::cerr << "extra part " << id << " kind " << int(part.kind) << "\n";
  if (!(d.styles == back.styles)) {
    std::cerr << "styles: " << d.styles.styles.size() << " vs " << back.styles.styles.size() << " defchr " << (d.styles.default_chr == back.styles.default_chr) << " defpara " << (d.styles.default_para == back.styles.default_para) << " present " << d.styles.default_para_present << back.styles.default_para_present << " latent " << (d.styles.latent_styles == back.styles.latent_styles) << "\n";
    for (std::size_t i = 0; i < std::min(d.styles.styles.size(), back.styles.styles.size()); ++i) {
      const auto& a = d.styles.styles[i]; const auto& b = back.styles.styles[i];
      if (!(a == b)) std::cerr << " style " << a.id << "/" << b.id << " name " << a.name << "/" << b.name << " para " << (a.para == b.para) << " chr " << (a.chr == b.chr) << " table " << (a.table == b.table) << " flags " << a.quick << a.hidden << a.builtin << a.locked << a.is_default << "/" << b.quick << b.hidden << b.builtin << b.locked << b.is_default << " prio " << a.priority.value_or(999) << "/" << b.priority.value_or(999) << " based " << a.based_on.value_or("-") << "/" << b.based_on.value_or("-") << " next " << a.next.value_or("-") << "/" << b.next.value_or("-") << " link " << a.linked.value_or("-") << "/" << b.linked.value_or("-") << "\n";
    }
  }
  for (auto& [id, c] : d.comments) { auto it = back.comments.find(id); if (it != back.comments.end() && !(it->second == c)) std::cerr << "comment " << id << " author " << c.author << "/" << it->second.author << " init " << c.initials << "/" << it->second.initials << " date " << c.date << "/" << it->second.date << " part " << c.part << "/" << it->second.part << " durable " << c.durable_id.value_or("-") << "/" << it->second.durable_id.value_or("-") << " utc " << c.date_utc.value_or("-") << "/" << it->second.date_utc.value_or("-") << " parent " << c.parent.value_or(0) << "/" << it->second.parent.value_or(0) << "\n"; }
}
}

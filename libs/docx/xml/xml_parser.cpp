#include "docx/xml/xml_parser.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/utf8.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_ahead_tokenizer.hpp"
#include "docx/xml/xml_name_key.hpp"
#include "docx/xml/xml_text_checks.hpp"
#include "docx/xml/xml_tokenizer.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::size_t kMaxRequiresTokens = 64;
constexpr std::size_t kMaxRequiresTokenBytes = 128;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Normalised names by the name as written, with the number of children the
// last element of that name had (a guess at the next one's). A part uses few
// distinct names, so a small open-addressed table with a cheap hash beats a
// general map; when it fills up it starts again empty. Names that come with
// the tokenizer's number for them (see XmlEvent::name_id) are found by that
// number once they have been looked up under the current bindings.
class NameCache {
 public:
  static constexpr std::size_t kNone = ~std::size_t{0};

  // The slot holding `raw`, or kNone.
  std::size_t find(std::string_view raw) const {
    const std::uint64_t key = xml_name_key(raw);
    for (std::size_t i = key & kMask;; i = (i + 1) & kMask) {
      const Slot& slot = slots_[i];
      if (!slot.used) return kNone;
      if (same_xml_name(slot.key, slot.raw, key, raw)) return i;
    }
  }
  std::size_t insert(std::string_view raw, std::string name) {
    if (used_ >= kSlots / 2) clear();
    const std::uint64_t key = xml_name_key(raw);
    std::size_t i = key & kMask;
    while (slots_[i].used) i = (i + 1) & kMask;
    Slot& slot = slots_[i];
    slot.used = true;
    slot.key = key;
    slot.raw = raw;
    slot.name = std::move(name);
    slot.children_hint = 0;
    ++used_;
    return i;
  }
  // The slot remembered for the name numbered `id`, or kNone.
  std::size_t find_by_id(std::uint16_t id) const {
    if (id >= by_id_.size()) return kNone;
    const IdEntry& entry = by_id_[id];
    return entry.generation == generation_ ? entry.slot : kNone;
  }
  void remember_id(std::uint16_t id, std::size_t slot) {
    if (by_id_.empty()) by_id_.resize(kXmlNameIds);
    if (id < by_id_.size()) by_id_[id] = IdEntry{static_cast<std::uint32_t>(slot), generation_};
  }
  const std::string& name(std::size_t slot) const { return slots_[slot].name; }
  // Only a capacity guess: a slot reused for another name after a clear()
  // merely guesses worse.
  std::uint32_t& children_hint(std::size_t slot) { return slots_[slot].children_hint; }
  // Forgets every name; the numbered ones with a new generation, so that
  // nothing is cleared one by one.
  void clear() {
    ++generation_;
    if (used_ == 0) return;
    for (Slot& slot : slots_) slot.used = false;
    used_ = 0;
  }

 private:
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kMask = kSlots - 1;

  struct Slot {
    bool used = false;
    std::uint32_t children_hint = 0;
    std::uint64_t key = 0;  // xml_name_key(raw)
    std::string_view raw;
    std::string name;
  };
  struct IdEntry {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // valid while equal to generation_
  };
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
  std::size_t used_ = 0;
  std::vector<IdEntry> by_id_;  // by the tokenizer's name number; sized on first use
  std::uint32_t generation_ = 1;
};

// Namespace bindings in scope: prefix -> stack of namespaces (empty = unbound).
class NamespaceScope {
 public:
  void declare(std::string_view prefix, std::string uri) {
    auto it = bindings_.find(prefix);
    if (it == bindings_.end()) it = bindings_.emplace(std::string(prefix), std::vector<std::string>{}).first;
    it->second.push_back(std::move(uri));
    declared_.push_back(&it->second);
  }
  void open_level() { level_starts_.push_back(declared_.size()); }
  // Ends the innermost level; true when that undid a declaration.
  bool close_level() {
    if (level_starts_.empty()) return false;
    const std::size_t start = level_starts_.back();
    level_starts_.pop_back();
    const bool changed = declared_.size() > start;
    while (declared_.size() > start) {
      if (!declared_.back()->empty()) declared_.back()->pop_back();
      declared_.pop_back();
    }
    return changed;
  }
  // The bound namespace, or none.
  std::optional<std::string_view> resolve(std::string_view prefix) const {
    if (auto it = bindings_.find(prefix); it != bindings_.end() && !it->second.empty()) {
      if (it->second.back().empty()) return std::nullopt;
      return std::string_view(it->second.back());
    }
    if (prefix == "xml") return kXmlNamespace;
    return std::nullopt;
  }

 private:
  // Node-based map: the stacks do not move when other prefixes are added.
  std::unordered_map<std::string, std::vector<std::string>, StringHash, std::equal_to<>> bindings_;
  std::vector<std::vector<std::string>*> declared_;
  std::vector<std::size_t> level_starts_;
};

// Builds the tree in place: every element is constructed where it finally
// lives, in its parent's child list, and the open elements are pointers into
// those lists (only the innermost one's list ever grows, so they stay valid).
// Each list is reserved for as many children as the previous element of the
// same name had, which is usually exact. Normalised names are remembered per
// written name while the namespace bindings stay the same. Only elements that
// declare namespaces open a level in the scope.
//
// A streamed parse builds each child of the streamed parent over the one it
// handed over before: nodes are overwritten where they are, and
// what the new child leaves over is dropped when its element ends. Body
// children mostly repeat one shape, so the steady state allocates and frees
// next to nothing. Each open element therefore counts the children built so
// far; the nodes after them are left over from the earlier tree.
class PartParser {
 public:
  explicit PartParser(std::span<const NamespacePrefix> extra, const XmlChildStream* stream = nullptr)
      : extra_(extra), stream_(stream) {
    open_.reserve(kMaxOpenXmlElements);
  }

  // Builds the tree from the events of `tokenizer` (an XmlTokenizer or an
  // AheadTokenizer).
  template <typename Tokenizer>
  std::expected<XmlElement, DocxError> run(Tokenizer& tokenizer) {
    while (true) {
      auto next = tokenizer.next();
      if (!next) return std::unexpected(xml_error(std::move(next.error())));
      const XmlEvent& event = **next;
      if (event.kind == XmlEventKind::Eof) break;
      if (!handle(event)) [[unlikely]] return std::unexpected(std::move(*failure_));
      if (root_done_) break;  // nothing after the root is read
    }
    while (!open_.empty()) close_innermost();
    if (!root_done_) return std::unexpected(xml_error("no root element"));
    return std::move(root_);
  }

 private:
  struct OpenElement {
    XmlElement* element;
    std::size_t name_slot;  // in element_names_, for the children hint
    bool declares;          // opened a namespace level of its own
    std::size_t built = 0;  // children built; any after them are left over
  };

  // At most this many children are reserved from a guess.
  static constexpr std::uint32_t kMaxChildrenHint = 64;

  // False on a fault, which is then in failure_. Tested in order of
  // frequency: a chain of branches that each follow a pattern is predicted
  // better than one jump through a table.
  bool handle(const XmlEvent& event) {
    static_assert(XmlEventKind::Start < XmlEventKind::End && XmlEventKind::Empty < XmlEventKind::End);
    if (event.kind < XmlEventKind::End) return open_element(event);  // Start or Empty
    if (event.kind == XmlEventKind::End) {
      if (!open_.empty()) close_innermost();
      return true;
    }
    if (event.kind == XmlEventKind::Text) return add_text(event);
    return handle_other(event);
  }

  bool open_element(const XmlEvent& event) {
    if (++element_count_ > kMaxXmlElements) return fail(limit_error("too many XML elements"));
    if (event.kind == XmlEventKind::Start && open_.size() >= kMaxOpenXmlElements) {
      return fail(limit_error("XML nesting too deep"));
    }
    // The first element outside every other is the root; reading stops
    // once it is complete, so no second one is ever met.
    XmlElement& element = open_.empty() ? root_ : new_child();
    bool declares = false;
    const std::size_t name_slot = build_element(event, element, declares);
    if (event.kind == XmlEventKind::Start) {
      const std::uint32_t hint = element_names_.children_hint(name_slot);
      if (hint > element.children.capacity()) element.children.reserve(hint);
      open_.push_back(OpenElement{&element, name_slot, declares});
      if (starts_stream(element)) {
        stream_parent_ = &element;
        stream_started_ = true;
        if (stream_->on_open) stream_->on_open(root_);
      }
    } else {
      element.children.clear();  // an element built over an earlier one
      if (declares) end_level();
      if (open_.empty()) {
        root_done_ = true;
      } else if (open_.back().element == stream_parent_) {
        hand_over_last_child();
      }
    }
    return true;
  }

  bool add_text(const XmlEvent& event) {
    if (open_.empty()) return true;
    if (!check_utf8(event)) return false;
    if (in_stream_parent()) return true;
    push_text(event.text);
    return true;
  }

  // False, with the fault kept, when the event's text is not valid UTF-8.
  bool check_utf8(const XmlEvent& event) {
    const std::string_view text = event.text;
    if (event.ascii || xml_text_is_ascii(text)) return true;
    if (auto fault = utf8_fault(text)) return fail(xml_error("cannot decode input using UTF-8: " + *fault));
    return true;
  }

  // CDATA sections and references; comments, declarations, instructions and
  // document types are skipped.
  bool handle_other(const XmlEvent& event) {
    switch (event.kind) {
      case XmlEventKind::CData:
        if (open_.empty() || in_stream_parent()) return true;
        if (xml_text_is_ascii(event.text)) {
          push_text(event.text);
        } else {
          push_text(utf8_lossy(event.text));
        }
        return true;
      case XmlEventKind::Reference: {
        if (open_.empty()) return true;
        if (!check_utf8(event)) return false;
        if (in_stream_parent()) return true;
        if (auto c = resolve_xml_reference(event.text)) {
          std::string encoded;
          base::append_utf8(encoded, *c);
          push_text(encoded);
        }
        return true;
      }
      default:
        return true;
    }
  }

  bool fail(DocxError error) {
    failure_ = std::move(error);
    return false;
  }

  // True for the first element named as the stream's parent directly under a
  // root named as the stream's root.
  bool starts_stream(const XmlElement& element) const {
    return stream_ && !stream_started_ && open_.size() == 2 && root_.name == stream_->root_name &&
           element.name == stream_->parent_name;
  }

  bool in_stream_parent() const { return stream_parent_ && open_.back().element == stream_parent_; }

  // Gives the streamed parent's child to the stream; the next child is built
  // over what the callee left of it.
  void hand_over_last_child() {
    OpenElement& parent = open_.back();
    if (XmlElement* child = parent.element->children[parent.built - 1].element()) {
      if (stream_->on_child) stream_->on_child(std::move(*child));
    }
    parent.built = 0;
  }

  // The next node of the innermost open element: the first left-over one, or
  // a new one at the end.
  XmlNode& next_node() {
    OpenElement& parent = open_.back();
    std::vector<XmlNode>& children = parent.element->children;
    if (parent.built < children.size()) return children[parent.built++];
    ++parent.built;
    return children.emplace_back();
  }

  // A new empty element (or one to build over) in the innermost open element.
  XmlElement& new_child() {
    XmlNode& node = next_node();
    if (XmlElement* element = node.element()) return *element;
    return node.value.emplace<XmlElement>();
  }

  // XmlElement::push_text on the innermost open element.
  void push_text(std::string_view text) {
    const OpenElement& parent = open_.back();
    if (parent.built > 0) {
      if (auto* t = std::get_if<XmlNode::Text>(&parent.element->children[parent.built - 1].value)) {
        t->text.append(text);
        return;
      }
    }
    XmlNode& node = next_node();
    if (auto* t = std::get_if<XmlNode::Text>(&node.value)) {
      t->text.assign(text);
    } else {
      node.value.emplace<XmlNode::Text>(XmlNode::Text{std::string(text)});
    }
  }

  void close_innermost() {
    const OpenElement closing = open_.back();
    open_.pop_back();
    std::vector<XmlNode>& children = closing.element->children;
    if (children.size() > closing.built) children.erase(children.begin() + closing.built, children.end());
    element_names_.children_hint(closing.name_slot) =
        static_cast<std::uint32_t>(std::min<std::size_t>(closing.built, kMaxChildrenHint));
    if (closing.declares) end_level();
    if (closing.element == stream_parent_) stream_parent_ = nullptr;
    if (open_.empty()) {
      root_done_ = true;
    } else if (open_.back().element == stream_parent_) {
      hand_over_last_child();
    }
  }

  // Closes the namespace level of the element that ends; names resolved
  // under bindings that it undid are forgotten.
  void end_level() {
    if (scope_.close_level()) forget_names();
  }

  void forget_names() {
    element_names_.clear();
    attribute_names_.clear();
  }

  // "prefix:local" after normalisation, or the bare local part when unbound.
  std::string qualified(std::string_view raw, bool use_default) const {
    const std::size_t colon = raw.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : raw.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? raw : raw.substr(colon + 1);
    std::optional<std::string_view> uri;
    if (colon != std::string_view::npos || use_default) uri = scope_.resolve(prefix);
    std::string name;
    if (uri) {
      name = prefix_for_namespace(*uri, extra_);
      name += ':';
    }
    if (xml_text_is_ascii(local)) {
      name += local;
    } else {
      name += utf8_lossy(local);
    }
    return name;
  }

  // The cache slot of qualified(raw): the names point into the part's text,
  // which outlives the parse.
  std::size_t qualified_slot(NameCache& cache, std::string_view raw, bool use_default) {
    const std::size_t slot = cache.find(raw);
    return slot != NameCache::kNone ? slot : cache.insert(raw, qualified(raw, use_default));
  }

  // The same, first by the tokenizer's number for the name when it gave one.
  std::size_t qualified_slot(NameCache& cache, std::string_view raw, bool use_default, std::uint16_t id) {
    if (id == kUnknownXmlName) return qualified_slot(cache, raw, use_default);
    std::size_t slot = cache.find_by_id(id);
    if (slot != NameCache::kNone) return slot;
    slot = qualified_slot(cache, raw, use_default);
    cache.remember_id(id, slot);
    return slot;
  }

  static std::string attribute_value(std::string_view raw) {
    if (xml_attribute_value_is_plain(raw)) return std::string(raw);
    if (auto normalized = normalize_attribute_value(raw)) return utf8_lossy(*normalized);
    return utf8_lossy(raw);
  }

  static void assign_attribute_value(std::string& out, const XmlRawAttr& raw_attr) {
    const std::string_view raw = raw_attr.value;
    if (raw_attr.plain || xml_attribute_value_is_plain(raw)) {
      out.assign(raw);
    } else {
      out = attribute_value(raw);
    }
  }

  std::string requirement_prefixes(std::string_view value) const {
    const std::vector<std::string_view> tokens = split_unicode_white_space(value);
    if (tokens.size() > kMaxRequiresTokens) return "?";
    for (std::string_view token : tokens) {
      if (token.size() > kMaxRequiresTokenBytes) return "?";
    }
    std::string out;
    for (std::string_view token : tokens) {
      const std::size_t colon = token.find(':');
      const std::string_view prefix = colon == std::string_view::npos ? token : token.substr(0, colon);
      if (!out.empty()) out += ' ';
      const std::optional<std::string_view> uri = prefix.empty() ? std::nullopt : scope_.resolve(prefix);
      out += uri ? requirement_prefix(*uri) : std::string_view("?");
    }
    return out;
  }

  static bool is_declaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

  // Opens a namespace level for the element's declarations on the first one.
  void declare(bool& declares, std::string_view prefix, std::string_view raw_value) {
    if (!declares) scope_.open_level();
    declares = true;
    forget_names();
    scope_.declare(prefix, attribute_value(raw_value));
  }

  // Fills an empty element from a start or empty-element tag; returns the
  // slot of its name in element_names_. `declares` tells whether the tag
  // declared namespaces, which opened a level in scope_ that the element's
  // end closes.
  std::size_t build_element(const XmlEvent& event, XmlElement& element, bool& declares) {
    // Declarations first: they apply to the element's own name and attributes.
    std::size_t stored = 0;
    for (const XmlRawAttr& raw : event.attrs) {
      if (raw.malformed) continue;
      if (raw.name == "xmlns") {
        declare(declares, "", raw.value);
      } else if (raw.name.starts_with("xmlns:")) {
        declare(declares, raw.name.substr(6), raw.value);
      } else {
        ++stored;
      }
    }
    const std::size_t name_slot = qualified_slot(element_names_, event.text, true, event.name_id);
    element.name = element_names_.name(name_slot);
    // An element built over an earlier one overwrites its attributes.
    std::vector<XmlAttr>& attrs = element.attrs;
    if (stored == 0) {
      attrs.clear();
      return name_slot;
    }
    const bool is_choice = element.named("mc:Choice");
    if (stored > attrs.capacity()) attrs.reserve(stored);
    std::size_t built = 0;
    for (const XmlRawAttr& raw : event.attrs) {
      if (raw.malformed || is_declaration(raw.name)) continue;
      XmlAttr& attr = built < attrs.size() ? attrs[built] : attrs.emplace_back();
      ++built;
      attr.name = attribute_names_.name(qualified_slot(attribute_names_, raw.name, false, raw.name_id));
      assign_attribute_value(attr.value, raw);
      if (is_choice && attr.name == "Requires") attr.value = requirement_prefixes(attr.value);
    }
    attrs.resize(built);
    return name_slot;
  }

  std::span<const NamespacePrefix> extra_;
  const XmlChildStream* stream_;
  XmlElement* stream_parent_ = nullptr;  // while its children are streamed
  bool stream_started_ = false;
  NamespaceScope scope_;
  std::vector<OpenElement> open_;
  XmlElement root_;
  bool root_done_ = false;
  std::size_t element_count_ = 0;
  std::optional<DocxError> failure_;
  NameCache element_names_;
  NameCache attribute_names_;
};

}  // namespace

std::string decode_utf16(std::string_view bytes, bool little_endian) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  auto unit_at = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return little_endian ? (char32_t(b) << 8 | a) : (char32_t(a) << 8 | b);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit_at(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t low = unit_at(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        base::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    base::append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : u);
  }
  return out;
}

std::optional<char32_t> resolve_xml_reference(std::string_view body) {
  if (body == "lt") return U'<';
  if (body == "gt") return U'>';
  if (body == "amp") return U'&';
  if (body == "apos") return U'\'';
  if (body == "quot") return U'"';
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  std::string_view digits = body.substr(1);
  int base = 10;
  if (digits[0] == 'x') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

std::optional<std::string> normalize_attribute_value(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == '\n' || c == '\t') {
      out += ' ';
    } else if (c == '&') {
      const std::size_t end = raw.find(';', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      const auto resolved = resolve_xml_reference(raw.substr(i + 1, end - i - 1));
      if (!resolved) return std::nullopt;
      base::append_utf8(out, *resolved);
      i = end;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

std::expected<XmlElement, DocxError> parse_text(std::string_view bytes, std::span<const NamespacePrefix> extra,
                                                const XmlChildStream* stream) {
  ArrivingText* arriving = stream ? stream->arriving : nullptr;
  if (arriving) {
    // `bytes` is the arriving buffer; its byte-order mark is read first. Text
    // that is not tokenised ahead or is UTF-16 (decoded whole), and text that
    // has all arrived, are read as complete bytes.
    constexpr std::size_t kLongestByteOrderMark = 3;
    std::size_t written = arriving->arrive(kLongestByteOrderMark);
    const bool utf16 = written >= 2 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"));
    if (utf16 || !stream->tokenize_ahead) written = arrive_all(*arriving);
    if (arriving->arrived()) {
      bytes = bytes.substr(0, written);
      arriving = nullptr;
    }
  }
  std::string decoded;
  std::string_view text = bytes;
  if (bytes.size() >= 2 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
    decoded = decode_utf16(bytes.substr(2), bytes[0] == '\xFF');
    text = decoded;
  } else if (bytes.size() >= 3 && bytes.starts_with("\xEF\xBB\xBF")) {
    text = bytes.substr(3);
  }
  PartParser parser(extra, stream);
  if (stream && stream->tokenize_ahead) {
    AheadTokenizer tokenizer(text, arriving);
    return parser.run(tokenizer);
  }
  XmlTokenizer tokenizer(text);
  return parser.run(tokenizer);
}

}  // namespace

std::expected<XmlElement, DocxError> parse_xml_part(std::string_view bytes, std::span<const NamespacePrefix> extra) {
  return parse_text(bytes, extra, nullptr);
}

std::expected<XmlElement, DocxError> parse_xml_part_streamed(std::string_view bytes,
                                                             const XmlChildStream& stream,
                                                             std::span<const NamespacePrefix> extra) {
  return parse_text(bytes, extra, &stream);
}

std::expected<XmlElement, DocxError> parse_xml_part(std::span<const std::uint8_t> bytes,
                                                    std::span<const NamespacePrefix> extra) {
  return parse_xml_part(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), extra);
}

}  // namespace quiltavel::docx

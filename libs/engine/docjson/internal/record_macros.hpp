// Shorthands for the field tables of records_*.cpp. Include this file last
// and include record_macros_end.hpp at the end of the file, which undefines
// them again.

#define QDJ_RECORD(T, NAME, ...)                        \
  const RecordSpec& record_spec(Tag<T>) {               \
    static constexpr FieldSpec kFields[] = {__VA_ARGS__}; \
    static constexpr RecordSpec kSpec{NAME, kFields};   \
    return kSpec;                                       \
  }
#define QDJ_EMPTY_RECORD(T, NAME)        \
  const RecordSpec& record_spec(Tag<T>) { \
    static constexpr RecordSpec kSpec{NAME, {}}; \
    return kSpec;                        \
  }
#define QDJ_ENUM(E, NAME, ...)                                  \
  const EnumSpec& enum_spec(Tag<E>) {                          \
    static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
    static constexpr EnumSpec kSpec{NAME, kNames};             \
    return kSpec;                                              \
  }

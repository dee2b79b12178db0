/*
 * Checks a font's bytes from the outside in: the header, the table directory, the presence and
 * least size of seven tables, then glyph metrics, glyph locations and character maps. The order
 * matters, because Reader's U16 and U32 do no bounds checks and each step relies on ranges an
 * earlier one proved. The first failure ends the check and its text is returned.
 */
#include "platform/stb/true_type_check.h"

#include <cstdint>
#include <cstring>

namespace plat {

namespace {

struct Table {
  uint64_t offset = 0, length = 0;
  bool present = false;
};

class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& data) : data_(data) {}
  // Subtracting from the size, after at is known to fit, avoids the overflow that at + bytes could
  // have.
  bool Has(uint64_t at, uint64_t bytes) const { return at <= data_.size() && bytes <= data_.size() - at; }
  uint32_t U16(uint64_t at) const { return uint32_t(data_[at]) << 8 | data_[at + 1]; }
  uint32_t U32(uint64_t at) const { return U16(at) << 16 | U16(at + 2); }

 private:
  const std::vector<unsigned char>& data_;
};

// Directory records are 16 bytes after a 12-byte header, with the tag at 0, the offset at 8 and
// the length at 12, so record 2 starts at 44. The caller must have checked that the whole
// directory is present.
Table Find(const Reader& r, uint32_t tables, const char* tag, const std::vector<unsigned char>& data) {
  Table t;
  for (uint32_t i = 0; i < tables; ++i) {
    const uint64_t record = 12 + uint64_t(i) * 16;
    if (std::memcmp(&data[record], tag, 4) != 0) continue;
    t.offset = r.U32(record + 8);
    t.length = r.U32(record + 12);
    t.present = true;
    return t;
  }
  return t;
}

std::string GlyphLocationProblem(const Reader& r, const Table& loca, const Table& glyf, uint32_t glyphs,
                                 bool longForm) {
  const uint64_t entry = longForm ? 4 : 2;
  // There is one entry more than there are glyphs, since a glyph's outline ends where the next
  // begins: 100 glyphs in short form need 202 bytes.
  if ((uint64_t(glyphs) + 1) * entry > loca.length) return "its glyph locations are cut short";
  uint64_t previous = 0;
  for (uint64_t g = 0; g <= glyphs; ++g) {
    const uint64_t at = loca.offset + g * entry;
    // Short entries store half the offset, so 50 means byte 100.
    const uint64_t offset = longForm ? r.U32(at) : uint64_t(r.U16(at)) * 2;
    // Offsets may repeat, which marks a glyph without outline, but a falling one would give a
    // negative length.
    if (offset < previous || offset > glyf.length) return "a glyph lies outside its outlines";
    previous = offset;
  }
  return "";
}

std::string CharacterMapProblem(const Reader& r, const Table& cmap) {
  if (cmap.length < 4) return "its character map is cut short";
  const uint32_t maps = r.U16(cmap.offset + 2);
  if (4 + uint64_t(maps) * 8 > cmap.length) return "its character map is cut short";
  for (uint32_t i = 0; i < maps; ++i) {
    // A record's offset follows its two 16-bit platform and encoding ids and counts from the start
    // of cmap.
    const uint64_t offset = r.U32(cmap.offset + 4 + uint64_t(i) * 8 + 4);
    // Every map starts with its format and its length.
    if (offset + 4 > cmap.length) return "a character map lies outside its table";
    const uint32_t format = r.U16(cmap.offset + offset);
    // Formats 8 and up hold a 32-bit length: after a reserved field, or (14)
    // straight after the format.
    const uint64_t lengthAt = format < 8 ? 2 : format == 14 ? 2 : 4;
    const bool wide = format >= 8;
    if (offset + lengthAt + (wide ? 4 : 2) > cmap.length) return "a character map lies outside its table";
    const uint64_t length = wide ? r.U32(cmap.offset + offset + lengthAt) : r.U16(cmap.offset + offset + lengthAt);
    // The checks above proved offset is within the table, so the subtraction cannot wrap.
    if (length > cmap.length - offset) return "a character map lies outside its table";
  }
  return "";
}

}  // namespace

std::string TrueTypeProblem(const std::vector<unsigned char>& data) {
  const Reader r(data);
  if (!r.Has(0, 12)) return "too short for a font";
  const uint32_t version = r.U32(0);
  if (version != 0x00010000 && version != 0x74727565 /* 'true' */)
    return version == 0x4F54544F /* 'OTTO' */ ? "its outlines are not TrueType" : "not a TrueType font";
  const uint32_t tables = r.U16(4);
  if (!r.Has(12, uint64_t(tables) * 16)) return "its table directory is cut short";
  // Every listed table is checked, including ones not needed below, so later reads need only
  // compare with a table's own length.
  for (uint32_t i = 0; i < tables; ++i) {
    const uint64_t record = 12 + uint64_t(i) * 16;
    if (!r.Has(r.U32(record + 8), r.U32(record + 12))) return "a table lies past the end of the file";
  }
  Table need[7];
  const char* tags[7] = {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"};
  for (int i = 0; i < 7; ++i) {
    need[i] = Find(r, tables, tags[i], data);
    if (!need[i].present) return std::string("it has no ") + tags[i] + " table";
  }
  const Table &cmap = need[0], &head = need[1], &hhea = need[2], &hmtx = need[3], &maxp = need[4], &loca = need[5],
              &glyf = need[6];
  // These lengths cover the fields read below: bytes 50 and 51 of head, 34 and 35 of hhea, 4 and 5
  // of maxp.
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "a table is cut short";
  if (r.U16(head.offset + 18) == 0) return "its glyphs have no size";
  const uint32_t glyphs = r.U16(maxp.offset + 4);
  const uint32_t metrics = r.U16(hhea.offset + 34);
  if (glyphs == 0 || metrics == 0 || metrics > glyphs) return "its glyph metrics do not match its glyphs";
  // Full metrics take 4 bytes and the remaining glyphs 2: 100 glyphs with 10 metrics need 40 + 180
  // = 220. The test above keeps glyphs - metrics from wrapping.
  if (uint64_t(metrics) * 4 + uint64_t(glyphs - metrics) * 2 > hmtx.length) return "its glyph metrics are cut short";
  if (std::string why = GlyphLocationProblem(r, loca, glyf, glyphs, r.U16(head.offset + 50) != 0); !why.empty())
    return why;
  return CharacterMapProblem(r, cmap);
}

}  // namespace plat

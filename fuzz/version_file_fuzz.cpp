// The version file: what the application reads compares equal to itself, and
// what the content tool writes from it reads back the same.
#include "content/versioning.h"
#include "fuzz_support.h"
#include "version_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzsupport::Text(data, size);
  aed::ParseResult<aed::Versioning> read = aed::Versioning::Create(text);
  std::string error;
  const auto lines = tool::ParseVersionText(std::string(text), &error);
  FUZZ_CHECK(bool(read) == lines.has_value());
  if (!read) return 0;

  aed::Versioning same = *read.value;
  same.IsEqual(*read.value);
  for (const aed::FileVersion& f : same.filesVersion) FUZZ_CHECK(f.isCorrectVersion);

  const auto again = tool::ParseVersionText(tool::VersionText(*lines), &error);
  FUZZ_CHECK(again && again->size() == lines->size());
  for (size_t i = 0; i < lines->size(); ++i)
    FUZZ_CHECK((*again)[i].name == (*lines)[i].name && (*again)[i].version == (*lines)[i].version);
  return 0;
}

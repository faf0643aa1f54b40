// The code page 932 conversions both ways. Whatever the bytes: what
// utf8ToCp932 gives is CP932 again, a decoded text encodes back to CP932
// that decodes, and cp932Truncate gives a prefix within its width.

#include "common/text/cp932.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kv::fuzz::require;
  const std::string_view bytes = kv::fuzz::bytesOf(data, size);

  if (const auto utf8 = kv::cp932ToUtf8(bytes)) {
    const std::string back = kv::utf8ToCp932(*utf8);
    require(kv::cp932ToUtf8(back).has_value(), "CP932 decoded and encoded again is CP932");
    require(kv::cp932Width(*utf8) == back.size(), "the width of a text is the length of its CP932 form");
  }

  const std::string encoded = kv::utf8ToCp932(bytes);
  require(kv::cp932ToUtf8(encoded).has_value(), "utf8ToCp932 gives CP932 for any input");

  const std::size_t limit = size == 0 ? 0 : data[0] % 64;
  const std::string cut = kv::cp932Truncate(bytes, limit);
  require(bytes.substr(0, cut.size()) == cut, "cp932Truncate gives a prefix");
  require(kv::cp932Width(cut) <= limit, "cp932Truncate stays within its width");
  return 0;
}

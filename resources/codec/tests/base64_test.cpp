#include "resources/codec/codec_error.h"
#include "resources/codec/zq_base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The RFC 4648 test vectors both ways; whitespace is skipped; anything else
// that is not whole padded groups is refused with what was being read.
TEST(ZqBase64, VectorsBothWaysAndRefusals) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}};
    for (auto& [plain, text] : vectors) {
        EXPECT_EQ(ZqBase64::Encode(bytes(plain)), text);
        EXPECT_EQ(ZqBase64::Decode(text), bytes(plain));
    }
    EXPECT_EQ(ZqBase64::Decode("Zm9v\r\nYmFy"), bytes("foobar"));
    for (const char* bad : {"Zm9", "Zm9v!", "====", "Zg=x"}) {
        try {
            ZqBase64::Decode(bad, "the voice");
            ADD_FAILURE() << bad << " was taken";
        } catch (const CodecError& e) {
            EXPECT_EQ(std::string(e.what()).find("the voice is not Base64"), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace zq

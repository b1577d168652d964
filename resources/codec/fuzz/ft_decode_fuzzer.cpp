// FtDecode on arbitrary text: it must return a text or raise CodecError,
// nothing else. Text that decodes is re-encoded and must decode the same.
#include "resources/codec/codec_error.h"
#include "resources/codec/zq_ft_des.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zq::FtDesCodec codec({"k3yT3st!", "[test[", "]end-of-test-text]"});
    const std::string token(reinterpret_cast<const char*>(data), size);
    try {
        const std::string text = codec.decode(token);
        if (!text.empty() && codec.decode(codec.encode(text)) != text) __builtin_trap();
    } catch (const zq::CodecError&) {
    }
    return 0;
}

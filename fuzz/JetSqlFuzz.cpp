#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dao/JetTranslator.h"
#include "platform/vb/Error.h"

// Report SQL is typed by administrators: whatever the text, the translator
// either returns a statement or raises its error, and never crashes, hangs
// or touches memory it does not own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view jet(reinterpret_cast<const char*>(data), size);
    for (const dao::TranslateOptions options : { dao::TranslateOptions {}, dao::TranslateOptions { true, true } }) {
        try {
            dao::TranslateJetStatement(jet, options);
        } catch (const vb::Error&) {
            // a statement it cannot translate, refused in words
        }
    }
    return 0;
}

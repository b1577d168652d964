/*
 * Checks a table of content modules, then runs the registration functions of its rows; the
 * one-argument form does so on the process-wide tables.
 */
#include "platform/content/content_module.h"

#include "platform/content/asset_decoders.h"
#include "platform/content/template_component_readers.h"

#include <stdexcept>
#include <string>

namespace zq::content {

void applyContentModules(std::span<const ContentModule> modules, TemplateComponentReaders& readers,
                         AssetDecoders& decoders) {
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const ContentModule& m = modules[i];
        if (!m.registerFn && !m.registerDecoders)
            throw std::invalid_argument("the content module " + std::string(m.name) + " registers nothing");
        // A row is compared with the rows before it, so of two equal names the second one throws.
        for (std::size_t j = 0; j < i; ++j)
            if (modules[j].name == m.name)
                throw std::invalid_argument("the content module table lists the row '" + std::string(m.name) +
                                            "' twice");
    }
    // A separate loop, because a bad row further down must throw while both tables are still
    // untouched.
    for (const ContentModule& m : modules) {
        if (m.registerFn) m.registerFn(readers);
        if (m.registerDecoders) m.registerDecoders(decoders);
    }
}

void applyContentModules(std::span<const ContentModule> modules) {
    applyContentModules(modules, TemplateComponentReaders::Instance(), AssetDecoders::Instance());
}

} // namespace zq::content

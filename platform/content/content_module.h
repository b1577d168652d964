#pragma once
#include <span>
#include <string_view>

namespace zq::content {

class AssetDecoders;
class TemplateComponentReaders;

// One content module as an executable lists it: a library's readers of
// template components (register<Lib>Content) and, for a toolkit that brings
// asset kinds, their payload forms. Either may be left out, not both.
struct ContentModule {
    std::string_view name;
    void (*registerFn)(TemplateComponentReaders& readers) = nullptr;
    void (*registerDecoders)(AssetDecoders& decoders) = nullptr;
};

// Registers every row, in order, into the given tables. Throws
// std::invalid_argument, before registering anything, for a row that
// registers nothing or a name listed twice.
void applyContentModules(std::span<const ContentModule> modules, TemplateComponentReaders& readers,
                         AssetDecoders& decoders);
// The same into the process's tables, which the content system and the
// built-in resources read: an executable calls it once, before any scene.
void applyContentModules(std::span<const ContentModule> modules);

} // namespace zq::content

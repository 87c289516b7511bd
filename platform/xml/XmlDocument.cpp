/*
 * Wraps a pugixml tree: Load reads a bounded file and passes it to Parse, which constructs an
 * object only once the text is well-formed and has exactly one root. Attribute lookups then walk
 * that tree without changing it.
 */
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include "platform/engine/BoundedFile.h"

namespace Lumora::Platform {

struct XmlDocument::Tree {
    pugi::xml_document document;
};

XmlDocument::XmlDocument(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {
    rootName_ = tree_->document.document_element().name();
}

// Defined here because destroying the tree pointer needs the full Tree type, which the header only
// declares.
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& error) {
    auto tree = std::make_unique<Tree>();
    // The default options leave out the document type, so no declared entity is ever expanded.
    const pugi::xml_parse_result result =
        tree->document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = std::string("not well-formed XML: ") + result.description() + " at byte " +
                std::to_string(result.offset);
        return nullptr;
    }
    // The parser accepts several top-level elements, so they are counted here; comments and other
    // nodes beside the root are not.
    int roots = 0;
    for (const pugi::xml_node node : tree->document.children()) {
        if (node.type() == pugi::node_element) ++roots;
    }
    if (roots != 1) {
        error =
            roots == 0 ? "the document has no root element" : "the document has more than one root element";
        return nullptr;
    }
    return std::unique_ptr<XmlDocument>(new XmlDocument(std::move(tree)));
}

std::unique_ptr<XmlDocument> XmlDocument::Load(const std::string& file, std::size_t maxBytes,
                                               std::string& error) {
    const std::optional<std::string> text =
        Engine::ReadBoundedFile(file, {"an XML document", maxBytes}, error);
    if (!text) return nullptr;
    return Parse(*text, error);
}

std::optional<std::string> XmlDocument::Attribute(std::string_view path, std::string_view attribute) const {
    // The walk starts above the root, so the first name must be the root's own: "Tobuvale/ShowAds"
    // splits at index 8 and looks for Tobuvale, then ShowAds. Where siblings share a name, the
    // first is taken. An empty path stays on the document node, which has no attributes, and gives
    // nothing.
    pugi::xml_node node = tree_->document;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        node = node.child(name.c_str());
        if (!node) return std::nullopt;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    const pugi::xml_attribute found = node.attribute(std::string(attribute).c_str());
    if (!found) return std::nullopt;
    return std::string(found.value());
}

}  // namespace Lumora::Platform

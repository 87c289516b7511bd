#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Lumora::Platform {

// A parsed XML document, read by paths of element names and attribute lookup. Entities beyond the
// five predefined ones and document type declarations are never expanded, so a hostile document
// cannot grow in memory or reach other files.
class XmlDocument {
public:
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Null, with `error` set, when the text is not one well-formed document with a single root.
    static std::unique_ptr<XmlDocument> Parse(std::string_view text, std::string& error);
    // The same from a regular file of at most `maxBytes`; the error does not name the file.
    static std::unique_ptr<XmlDocument> Load(const std::string& file, std::size_t maxBytes,
                                             std::string& error);

    const std::string& rootName() const { return rootName_; }
    // The attribute of the element at `path`: element names from the root joined by '/'
    // ("Tobuvale/ShowAds"). Nothing when the element or the attribute is missing.
    std::optional<std::string> Attribute(std::string_view path, std::string_view attribute) const;

private:
    struct Tree;
    explicit XmlDocument(std::unique_ptr<Tree> tree);

    std::unique_ptr<Tree> tree_;
    std::string rootName_;
};

}  // namespace Lumora::Platform

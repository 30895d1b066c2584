// Fuzz target for the start page: any captions, links and browse folder, in
// any of the code pages built in, must leave the page's markup as it is made.
//
// The input is split at NUL bytes into five captions, five links and a
// browse folder, in turn; its last byte picks Windows-1252 or UTF-8 for
// reading them. Checked for every input:
//  - every "<" of the page begins one of the page's own tags, and every tag
//    holds an even number of quotes (no value leaks into the markup);
//  - every href is either an address of a scheme a page may follow or a path
//    with no colon, and no href holds a space, quote, angle bracket,
//    backslash, control character or byte beyond ASCII;
//  - a link is a link exactly when it is a file, a folder or such an address.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/check/start_page.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

check::DiscEntry Disc() {
    check::DiscEntry top{"", true, {}};
    check::DiscEntry menu{"Menu", true, {}};
    menu.children.push_back({"readme.txt", false, {}});
    menu.children.push_back({"docs", true, {{"guide.txt", false, {}}}});
    menu.children.push_back({"setup.exe", false, {}});
    top.children.push_back(menu);
    top.children.push_back({"top.txt", false, {}});
    return top;
}

std::string Lower(std::string s) {
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

bool SafeHref(const std::string& href) {
    for (char ch : href) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b <= 0x20 || b >= 0x7F || b == '"' || b == '\'' || b == '<' || b == '>' || b == '\\') return false;
    }
    const std::size_t colon = href.find(':');
    if (colon == std::string::npos) return true;
    const std::string scheme = Lower(href.substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int codePage = size && (data[size - 1] & 1) ? 65001 : 1252;
    const std::string bytes(reinterpret_cast<const char*>(data), size ? size - 1 : 0);
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() < 11) {
        const std::size_t nul = bytes.find('\0', from);
        parts.push_back(bytes.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
        if (nul == std::string::npos) break;
        from = nul + 1;
    }
    parts.resize(11);

    check::PageInput in;
    in.top = Disc();
    in.menuName = "Menu";
    in.title = "Disc";
    for (int b = 0; b < 5; ++b) {
        Check(check::TextToUtf8(parts[2 * b], codePage, in.config.captions[b]));
        Check(check::TextToUtf8(parts[2 * b + 1], codePage, in.config.links[b]));
        const check::PageLink link = check::ButtonLink(in.config.links[b], in.top, in.menuName);
        const bool linked = link.kind == check::PageLink::kFile || link.kind == check::PageLink::kFolder ||
                            link.kind == check::PageLink::kAddress;
        Check(linked == !link.href.empty());
        Check(SafeHref(link.href));
        if (link.kind != check::PageLink::kAddress) Check(link.href.find(':') == std::string::npos);
    }
    Check(check::TextToUtf8(parts[10], codePage, in.config.browseFolder));
    Check(SafeHref(check::BrowseLink(in.config.browseFolder, in.top).href));

    const std::string page = check::MakeStartPage(in);
    static const char* const kTags[] = {"!DOCTYPE", "html", "head", "meta", "title", "style", "body", "main",
                                        "h1", "img", "p", "ul", "li", "a", "span"};
    for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        std::size_t name = at + 1;
        if (name < page.size() && page[name] == '/') ++name;
        bool known = false;
        for (const char* tag : kTags) {
            const std::string t = tag;
            if (page.compare(name, t.size(), t) == 0 && name + t.size() < page.size() &&
                (page[name + t.size()] == ' ' || page[name + t.size()] == '>'))
                known = true;
        }
        Check(known);
        const std::size_t end = page.find('>', at);
        Check(end != std::string::npos);
        std::size_t quotes = 0;
        for (std::size_t i = at; i < end; ++i) quotes += page[i] == '"';
        Check(quotes % 2 == 0);
    }
    return 0;
}

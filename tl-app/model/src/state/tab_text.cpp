#include "tl/app/state/tab_text.hpp"

#include "tl/base/unicode.hpp"

namespace tl::app {

ResultText ResultText::made(std::string text) {
    ResultText result;
    result.clipboard_safe_ = text.find('\0') == std::string::npos && unicode::is_valid_utf8(text);
    result.text_ = std::make_shared<const std::string>(std::move(text));
    return result;
}

}  // namespace tl::app

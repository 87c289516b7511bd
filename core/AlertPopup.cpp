/*
 * Writes the popup's two texts; a label that is not set is skipped silently.
 */
#include "core/AlertPopup.h"

namespace Lumora::Core {

void AlertPopup::SetTitle(std::string_view text) {
    if (titleText) titleText->text = std::string(text);
}

void AlertPopup::SetText(std::string_view text) {
    if (bodyText) bodyText->text = std::string(text);
}

}  // namespace Lumora::Core

#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Lumora::Services {

// Beside an image whose picture comes from an address in a downloaded document. It shows a picture
// only once the bytes arrived whole and passed the size and pixel checks, so a failed, hostile or
// broken download leaves the image showing what it showed before. The picture it registered goes
// with it.
class PromoPicture : public Engine::Component {
public:
    ~PromoPicture() override;

    // Names the picture in logs and in the scene dump ("MenuAdImage").
    std::string stem;

    // Makes `bytes` the image's picture; false, with the image unchanged and `error` set, when they
    // are refused.
    bool Show(std::string bytes, std::string& error);
    // The sprite this component made (empty while it shows the image's own).
    const std::string& shownSprite() const { return shown_; }

private:
    std::string shown_;
};

// Fetches the picture at `url` for `target`, waiting on the web layer without holding up a frame.
// Start it on a behaviour that stays active: the target's own object may be hidden meanwhile.
Engine::Routine DownloadPromoPicture(std::string url, Engine::Ref<PromoPicture> target);

}  // namespace Lumora::Services

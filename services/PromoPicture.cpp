/*
 * Puts a downloaded picture on an image without risking the one already there. The routine waits
 * for the web request, then hands the bytes to the component beside the image, which checks them,
 * registers them as a runtime sprite and switches the image over. The component owns that sprite's
 * registration and gives it up when replaced or destroyed.
 */
#include "services/PromoPicture.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PictureHeader.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/SpriteInfo.h"
#include "platform/web/Web.h"

namespace Lumora::Services {

PromoPicture::~PromoPicture() {
    if (!shown_.empty()) Engine::RemoveRuntimeSprite(shown_);
}

bool PromoPicture::Show(std::string bytes, std::string& error) {
    Engine::Image* image = gameObject().GetComponent<Engine::Image>();
    if (!image) {
        error = "there is no image to show it on";
        return false;
    }
    // The checks come before any change, so refused bytes leave both the image and shown_ as they
    // were.
    const auto header = Engine::CheckPicture(bytes, error);
    if (!header) return false;
    const std::string previous = shown_;
    shown_ =
        Engine::AddRuntimeSprite(stem.empty() ? gameObject().name : stem, std::move(bytes),
                                 {static_cast<float>(header->width), static_cast<float>(header->height)});
    image->sprite = shown_;
    image->color = Engine::Color::White();
    // The old sprite goes last, once the image no longer names it.
    if (!previous.empty()) Engine::RemoveRuntimeSprite(previous);
    return true;
}

Engine::Routine DownloadPromoPicture(std::string url, Engine::Ref<PromoPicture> target) {
    // A document may leave a picture out: the image keeps its own, with nothing to report.
    if (url.empty()) co_return;
    std::shared_ptr<Platform::Web::WebRequest> request =
        Platform::Web::Get(url, Platform::Web::RequestKind::Picture);
    // Named, not a temporary of the co_await: the compiler would release the captured request twice.
    Engine::WaitAwaiter received = Engine::WaitUntil([request] { return request->isDone(); });
    co_await received;
    PromoPicture* picture = target.get();
    std::string error = request->error();
    // The target may have been destroyed during the wait, so it is tested first; bytes reach Show
    // only from a request that succeeded.
    const bool shown = picture && request->succeeded() && picture->Show(request->text(), error);
    if (picture && !shown) {
        Engine::Log::Warning("The picture for " + picture->stem + " was not shown (" + error +
                             "); the one before stays");
    }
}

}  // namespace Lumora::Services

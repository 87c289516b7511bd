/*
 * Numbers the component queries and records each class's answers, the first kNear in a fixed array
 * and the rest in a list.
 */
#include "platform/engine/ComponentClass.h"

namespace Lumora::Engine {

namespace Detail {

std::uint32_t NextComponentQuery() {
    static std::uint32_t next = 0;
    return next++;
}

}  // namespace Detail

bool ComponentClass::Learn(std::uint32_t query, bool yes) const {
    const Answer answer = yes ? kYes : kNo;
    if (query < kNear) {
        near_[query] = answer;
        return yes;
    }
    // Skipped numbers are filled with kUnknown, so they are still worked out when first asked.
    if (query - kNear >= far_.size()) far_.resize(query - kNear + 1, kUnknown);
    far_[query - kNear] = answer;
    return yes;
}

}  // namespace Lumora::Engine

/*
 * Keeps one global pointer to the installed network; the latest UseNetwork call replaces it.
 */
#include "platform/ads/AdNetwork.h"

namespace Lumora::Platform::Ads {
namespace {

AdNetwork* current = nullptr;

}  // namespace

void UseNetwork(AdNetwork* network) {
    current = network;
}

AdNetwork* Network() {
    return current;
}

}  // namespace Lumora::Platform::Ads

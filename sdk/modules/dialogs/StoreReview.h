// StoreReview: asks the store for an in-app review; each request is a fresh one. A failed
// request logs its error code's name (on desktop: NoStoreFound).
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace NimbrilSDK::Modules::Dialogs {

class StoreReview : public engine::MonoBehaviour {
public:
    void RateUs();

private:
    void RequestReview();
};

} // namespace NimbrilSDK::Modules::Dialogs

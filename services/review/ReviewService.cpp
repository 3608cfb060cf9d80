/*
 * Counts review requests in one process-wide atomic and gives each the same fixed answer;
 * launching a flow leaves the count alone.
 */
#include "services/review/ReviewService.h"

#include <atomic>

namespace services {

namespace {
std::atomic<int> requests{0};
}

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    case ReviewErrorCode::NoStoreFound:
        return "NoStoreFound";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, since each case
    // above returns.
    return "ErrorRequestingFlow";
}

ReviewErrorCode ReviewService::RequestReviewFlow() {
    ++requests;
    return ReviewErrorCode::NoStoreFound;
}

ReviewErrorCode ReviewService::LaunchReviewFlow() {
    return ReviewErrorCode::NoStoreFound;
}

int ReviewService::Requests() {
    return requests.load();
}

} // namespace services
